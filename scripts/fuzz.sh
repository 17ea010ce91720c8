#!/usr/bin/env bash
# Runs the text-drawing fuzzer for the given number of seconds (default 30) from the committed
# corpus. New inputs go to a scratch folder, so the repository's corpus stays as it is; a crash
# leaves its input in build-fuzz/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build-fuzz/fuzz/fuzz_textout -max_total_time="$seconds" -max_len=512 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/ -print_final_stats=1 "$scratch" fuzz/corpus
