#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit, gui, e2e and package
# tests, the unit and gui tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the text-drawing fuzzer for 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "== build and run every test"
bash scripts/build.sh default
ctest --preset default | tee -a "$log"

echo "== sanitizers: unit and gui tests"
bash scripts/build.sh asan
ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --preset asan | tee -a "$log"

echo "== fuzzing text drawing for 30 seconds"
bash scripts/build.sh fuzz
bash scripts/fuzz.sh 30

# One line for the whole run: every ctest above ended with "N% tests passed, F tests failed out of T".
awk '/tests passed, .* tests failed out of/ { failed += $4; total += $NF }
     END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$log"
