#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: a fresh Wine prefix of the tests' own under
# build-windows/wine (made once for the run, see scripts/wine-run.sh), one Wine server kept
# running for the whole run so that no test pays for starting it, on an Xvfb display of the
# run's own. Expects the "windows" preset built (bash scripts/build.sh windows). Prints ctest's
# closing line; its status is ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows
prefix=$build/wine

rm -rf "$prefix" "$prefix-without-fonts" "$build/wine-e2e"
mkdir -p "$prefix"

# A temporary folder of the run's own: the Wine server keeps its socket folder (wine-XXXXXX) in
# TMPDIR and leaves it there when it ends.
scratch=$(mktemp -d)
export TMPDIR="$scratch"

# An X display of the run's own, at 96 pixels per inch.
displayfd=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$displayfd" 2>/dev/null &
xvfb=$!
wineserver_started=no
cleanup() {
  if [ "$wineserver_started" = yes ]; then
    WINEPREFIX="$(cd "$prefix" && pwd)/drive" TMPDIR="$(cd "$prefix" && pwd)/tmp" wineserver -k 2>/dev/null || true
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$displayfd"
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$displayfd" ] && break
  sleep 0.1
done
if [ ! -s "$displayfd" ]; then
  echo "test-windows.sh: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -1 "$displayfd")"
unset WAYLAND_DISPLAY

start=$(date +%s)
mkdir -p "$prefix/drive" "$prefix/tmp"
# The same server folder as scripts/wine-run.sh gives every Wine process of the prefix.
WINEPREFIX="$(cd "$prefix" && pwd)/drive" TMPDIR="$(cd "$prefix" && pwd)/tmp" wineserver -p
wineserver_started=yes
# Making the prefix (wineboot and the font registration) happens in the first run of a program.
scripts/wine-run.sh --prefix "$prefix" cmd /c exit
echo "Wine prefix made in $(($(date +%s) - start)) s"
# One window program holds the prefix's desktop and COM service for the whole run, so that no
# test starts them again, waits for them or has its output held open by them; the server's end
# (cleanup) ends it.
session=$build/tests/windows/windows_wine_session.exe
if [ -f "$session" ]; then
  session_ready="$scratch/session-ready"
  scripts/wine-run.sh --prefix "$prefix" "$session" "Z:${session_ready//\//\\}" </dev/null >/dev/null 2>&1 &
  for _ in $(seq 300); do
    [ -e "$session_ready" ] && break
    sleep 0.1
  done
  [ -e "$session_ready" ] || echo "test-windows.sh: the Wine session did not start; the tests go on without it" >&2
  rm -f "$session_ready"
fi

status=0
ctest --preset windows || status=$?
# Tiltwriter.exe end to end, driven from this display by the Linux build's test program (label
# windows), one test at a time.
if [ -d build ]; then
  ctest --test-dir build -L windows --output-on-failure || status=$?
fi
echo "Windows tests under Wine took $(($(date +%s) - start)) s"
exit $status
