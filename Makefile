# The two everyday commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc)

.PHONY: run test test-asan bench fuzz screenshots setup build-debug build-release build-asan build-fuzz clean \
        web web-run test-web

setup:
	@./scripts/setup

# Configures (once) and builds one CMake preset.
define build_preset
	@cmake --preset $(1) >/dev/null
	@cmake --build --preset $(1) -j $(JOBS)
endef

build-debug: setup
	$(call build_preset,debug)
build-release: setup
	$(call build_preset,release)
build-asan: setup
	$(call build_preset,asan)
build-fuzz: setup
	$(call build_preset,fuzz)

run: build-release
	@./scripts/run-desktop build/release $(ARGS)

test: build-debug
	@ctest --test-dir build/debug --output-on-failure -j $(JOBS) --timeout 600

test-asan: build-asan
	@ctest --test-dir build/asan --output-on-failure -j $(JOBS) --timeout 900 -LE no-asan

bench: build-release
	@./scripts/run-benchmarks build/release

# A picture of every screen in every language at three frame shapes, with an index page.
screenshots: build-release
	@/usr/bin/python3 tools/screenshots/take.py build/release/main/zolvara build/screenshots

fuzz: build-fuzz
	@./scripts/run-fuzzers build/fuzz

# The game in a browser: `make web` builds the page into build/web/page (and the headless driver
# for Node), `make web-run` serves it on localhost with the services emulator and prints the
# address, `make test-web` checks the web build against the native one (Node and Chromium).
web: setup
	@./scripts/build-web
web-run: web
	@./scripts/serve-web
test-web: web build-release
	@./tests/web/run

clean:
	rm -rf build
