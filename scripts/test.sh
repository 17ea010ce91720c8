#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit, gui, e2e and package
# tests, the Windows build's tests under Wine, the unit and gui tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the text-drawing fuzzer for 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

log=$(mktemp)
# Every test runs in a folder of its own and removes it (tests/support/TestWorld.h); what the run
# makes in a temporary folder goes into one of this run's own, which must be empty at the end.
# Every user may pass through it, as through /tmp: some tests run a program as another user.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tiltwriter-test-$$.XXXXXX")
chmod 711 "$tmp"
before=$(mktemp)

# The entries of the home and of /tmp, to see afterwards what the run left there. The repository,
# which the build writes, is left out.
repo=$(pwd -P)
entries() {
  # A folder that is not there lists nothing.
  { find /tmp -mindepth 1 -maxdepth 1 || true
    find "$HOME" -mindepth 1 -maxdepth 3 -path "$repo" -prune -o -print || true
  } 2>/dev/null | sort
}
# Whether an entry belongs to something still running: a test folder of a running process (its
# pid is in its name) or a running X server's lock. (A server's socket is no one's to tell: an X
# server killed at once leaves it beside its lock, which is what is looked at.)
in_use() {
  local name pid
  name=$(basename "$1")
  case "$name" in
    tiltwriter-*[0-9].*) pid=${name%.*}; pid=${pid##*-} ;;
    .X[0-9]*-lock) pid=$(tr -dc 0-9 < "$1" 2>/dev/null) ;;
    *) return 1 ;;
  esac
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}
# What the tests and the programs they start (the program, Qt, Xvfb, weston, a session bus and
# the accessibility bus, fontconfig, the packaging tools) name what they write; other new entries
# are another program's, on a machine where others run at the same time.
ours='tiltwriter|Tiltwriter|QtProject|runtime-|\.X[0-9]+-lock|dbus|at-spi|dconf|fontconfig|weston|wayland|xdg|lintian|appstream|mesa'
leftovers() {
  local path counted=0
  rmdir "$tmp" 2>/dev/null || { echo "left in the run's temporary folder:"; find "$tmp" -mindepth 1 | sed 's/^/  /'; counted=1; }
  while IFS= read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    if [[ "$path" =~ $ours ]] && ! in_use "$path"; then
      echo "left behind by the tests: $path"
      counted=1
    fi
  done < <(entries | comm -13 "$before" -)
  return $counted
}

# The closing lines, also when a step fails: the tests that failed by name and the step they
# failed in, then one line for the whole run. Every ctest below ends with "N% tests passed, F tests
# failed out of T" and lists the tests that failed after "The following tests FAILED:".
summary() {
  local status=$?
  leftovers >&2 || { echo "tests left files behind" >> "$log"; status=1; }
  awk '/^== / { step = substr($0, 4) }
       /The following tests FAILED:/ { listing = 1; next }
       listing && /^[ \t]+[0-9]+ - / { sub(/^[ \t]+[0-9]+ - /, ""); names[++count] = step ": " $0; next }
       { listing = 0 }
       /tests passed, .* tests failed out of/ { failed += $4; total += $NF }
       /^the fuzzer found a fault|^tests left files behind/ { extra[++extras] = $0 }
       END {
         if (count + extras > 0) print "failed:"
         for (i = 1; i <= count; i++) print "  " names[i]
         for (i = 1; i <= extras; i++) print "  " extra[i]
         printf "tests: %d passed, %d failed\n", total - failed, failed }' "$log"
  rm -f "$log" "$before"
  rm -rf "$tmp"
  [ $status -eq 0 ] || echo "test.sh: failed (status $status)" >&2
  exit $status
}
trap summary EXIT
entries > "$before"
export TMPDIR="$tmp"
# A failing test step does not stop the later ones; a failing build does.
failed=0

echo "== build and run every test" | tee -a "$log"
bash scripts/build.sh default
ctest --preset default | tee -a "$log" || failed=1

echo "== Windows build (mingw-w64): its tests under Wine" | tee -a "$log"
bash scripts/build.sh windows
bash scripts/test-windows.sh | tee -a "$log" || failed=1

echo "== sanitizers: unit and gui tests" | tee -a "$log"
bash scripts/build.sh asan
ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --preset asan | tee -a "$log" || failed=1

echo "== fuzzing text drawing for 30 seconds"
bash scripts/build.sh fuzz
bash scripts/fuzz.sh 30 || { echo "the fuzzer found a fault" | tee -a "$log" >&2; failed=1; }

exit $failed
