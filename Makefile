# The two everyday commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc)

.PHONY: run test test-asan bench fuzz setup build-debug build-release build-asan clean

setup:
	@./scripts/setup

build-%: setup
	@cmake --preset $* >/dev/null
	@cmake --build --preset $* -j $(JOBS)

run: build-release
	@./scripts/run-desktop build/release

test: build-debug
	@ctest --test-dir build/debug --output-on-failure -j $(JOBS) --timeout 600

test-asan: build-asan
	@ctest --test-dir build/asan --output-on-failure -j $(JOBS) --timeout 900 -LE no-asan

bench: build-release
	@./scripts/run-benchmarks build/release

fuzz: build-fuzz
	@./scripts/run-fuzzers build/fuzz

clean:
	rm -rf build
