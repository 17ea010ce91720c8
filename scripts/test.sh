#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit, gui, e2e and package
# tests, the Windows build's tests under Wine, the unit and gui tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the text-drawing fuzzer for 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

log=$(mktemp)
# One line for the whole run, also when a step fails: every ctest below ends with
# "N% tests passed, F tests failed out of T".
summary() {
  local status=$?
  awk '/tests passed, .* tests failed out of/ { failed += $4; total += $NF }
       END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$log"
  rm -f "$log"
  [ $status -eq 0 ] || echo "test.sh: failed (status $status)" >&2
  exit $status
}
trap summary EXIT
# A failing test step does not stop the later ones; a failing build does.
failed=0

echo "== build and run every test"
bash scripts/build.sh default
ctest --preset default | tee -a "$log" || failed=1

echo "== Windows build (mingw-w64): its tests under Wine"
bash scripts/build.sh windows
bash scripts/test-windows.sh | tee -a "$log" || failed=1

echo "== sanitizers: unit and gui tests"
bash scripts/build.sh asan
ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --preset asan | tee -a "$log" || failed=1

echo "== fuzzing text drawing for 30 seconds"
bash scripts/build.sh fuzz
bash scripts/fuzz.sh 30 || { echo "the fuzzer found a fault" >&2; failed=1; }

exit $failed
