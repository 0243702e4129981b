#!/usr/bin/env bash
# Runs one fuzz target on its seed corpus (corpus/NAME) with its dictionary (NAME.dict).
# Usage: run_fuzz.sh TARGET SOURCE_DIR WORK_DIR [libFuzzer options...]
# New inputs land in WORK_DIR/corpus and a crashing input in WORK_DIR; the seeds stay as they are.
set -euo pipefail
target=$1 src=$2 work=$3
shift 3
name=$(basename "$target")
# ctest starts from the seeds alone every time, so its runs take the same time every time.
[ "${GRAPPLE_FUZZ_FRESH:-}" = 1 ] && rm -rf "$work"
mkdir -p "$work/corpus"
# A screen's input holds a whole manager load and the replies to what the screen asks.
max_len=8192
[ "$name" = fuzz_screens ] && max_len=32768
opts=(-seed=1 "-max_len=$max_len" -timeout=10 -rss_limit_mb=4096 "-artifact_prefix=$work/" -print_final_stats=1)
[ -f "$src/$name.dict" ] && opts+=("-dict=$src/$name.dict")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
exec "$target" "${opts[@]}" "$@" "$work/corpus" "$src/corpus/$name"
