#!/usr/bin/env bash
# Peak memory of the game with GLES2 from the splash to the hub (as a player reaches it), into a
# battle and to its result, against the GL driver's own floor: bench/memory/egl_floor.c, the same
# surfaceless EGL context drawing one textured frame. Both run under /usr/bin/time -v; printed:
# each peak resident set and the game's share above the floor (target: at most 45 MiB).
# Usage: bench/memory.sh [BUILD_DIR]   (default build/release; `make bench` runs it)
set -euo pipefail
build=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak_kib() {  # the peak resident set of a command, in KiB, from /usr/bin/time -v
  /usr/bin/time -v "$@" 2>"$work/time.txt" >/dev/null || { tail -5 "$work/time.txt" >&2; return 1; }
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt"
}

cat >"$work/path.txt" <<'STEPS'
wait 6.5
wait-network 10
wait 1
tap 576 1024
wait 0.2
tap 576 1024
wait 3
show-screen Battle 5
wait 4
end-battle won
wait 3
quit
STEPS

floor=$(peak_kib "$build/bench/egl_floor")
game=$(peak_kib "$build/main/zolvara" --headless --renderer gles2 --clock 1700000000 --seed 7 \
  --data-dir "$work/data" --settings-from "$root/tests/fixtures/saved-states/past-tutorial-stage-12.json" \
  --script "$work/path.txt")
above=$(( (game - floor) / 1024 ))
printf 'GL driver floor %d MiB, game (splash, hub, battle, result) %d MiB: %d MiB above the floor (target 45)\n' \
  $((floor / 1024)) $((game / 1024)) "$above"
