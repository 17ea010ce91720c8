#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would, on a fresh Debian 12 machine: a minimal
# root file system (made with mmdebstrap once and kept under /tmp), the repository cloned into
# it and nothing else installed. In one fresh copy it runs `bash scripts/run.sh`, which must build
# the program and then stop for want of a display; in a second fresh copy `bash scripts/test.sh`,
# which must pass. Prints each command's status and time; the full output of each goes to a log.
#
#   sudo bash scripts/fresh-machine.sh [LOG-DIR]     (default: /tmp/tiltwriter-fresh/logs)
#
# Needs root, mmdebstrap and git. The root file system uses this machine's apt sources and apt
# configuration as they are (copied in, never shown). What is cloned is the commit checked out
# here: uncommitted changes are not part of the try. Every mount is made in a mount namespace of
# its own and taken down before the copy is removed. It takes many minutes (test.sh builds
# everything three times), so it is not part of the ordinary test run.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cache=/tmp/tiltwriter-fresh
base=$cache/debian12-minbase.tar
logs=${1:-$cache/logs}

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine.sh needs root (it makes and enters root file systems): sudo bash $0" >&2
  exit 1
fi
for tool in mmdebstrap git unshare chroot; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "fresh-machine.sh needs $tool (apt-get install mmdebstrap git util-linux coreutils)" >&2
    exit 1
  fi
done
mkdir -p "$cache" "$logs"
commit=$(git -C "$repo" rev-parse HEAD)

elapsed() { # seconds -> "Mm SSs"
  printf '%dm %02ds' $(($1 / 60)) $(($1 % 60))
}

# The base file system: Debian 12, minimal, made once and reused.
if [ ! -s "$base" ]; then
  echo "== making a minimal Debian 12 root file system (kept as $base)"
  start=$SECONDS
  # The host's apt configuration replaces the one mmdebstrap writes, before its first update.
  if ! mmdebstrap --variant=minbase --format=tar --quiet \
       --setup-hook='rm -f "$1/etc/apt/sources.list"; cp -a /etc/apt/. "$1/etc/apt/"' \
       bookworm "$base.part" >"$logs/mmdebstrap.log" 2>&1; then
    rm -f "$base.part"
    echo "mmdebstrap failed; see $logs/mmdebstrap.log" >&2
    exit 1
  fi
  mv "$base.part" "$base"
  echo "   made in $(elapsed $((SECONDS - start)))"
fi

roots=()
cleanup() {
  local r
  for r in "${roots[@]}"; do
    # The mounts lived in the namespace of the command; this only catches one left behind.
    if findmnt -rn -o TARGET | grep -q "^$r/"; then umount -R "$r"/* 2>/dev/null || true; fi
    rm -rf --one-file-system "$r"
  done
}
trap cleanup EXIT

# fresh NAME COMMAND: a new copy of the base with the repository cloned into /root/tiltwriter,
# COMMAND run there as root; its output in $logs/NAME.log, its status in $status.
fresh() {
  local name=$1 command=$2
  local root
  root=$(mktemp -d "$cache/root-$name.XXXXXX")
  roots+=("$root")
  tar -C "$root" -xf "$base"
  git clone --quiet --no-hardlinks "$repo" "$root/root/tiltwriter"
  git -C "$root/root/tiltwriter" checkout --quiet --detach "$commit"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

  echo "== $name: $command"
  local start=$SECONDS
  set +e
  unshare --mount --propagation private -- bash -c '
    set -e
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    exec chroot "$root" env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c "cd /root/tiltwriter && $1"
  ' fresh "$root" "$command" >"$logs/$name.log" 2>&1
  status=$?
  set -e
  duration=$((SECONDS - start))
  echo "   status $status after $(elapsed "$duration"); the last lines of $logs/$name.log:"
  tail -n "${3:-4}" "$logs/$name.log" | sed 's/^/   | /'
  rm -rf --one-file-system "$root"
}

echo "commit $commit"
failed=0

fresh run "bash scripts/run.sh"
run_status=$status
# Without a display run.sh builds the program and stops with status 1, saying why.
if [ "$run_status" -ne 1 ] || ! grep -q "no display to open its window on" "$logs/run.log" ||
   ! grep -q "Linking CXX executable Tiltwriter" "$logs/run.log"; then
  echo "FAIL: run.sh did not build the program and stop for want of a display" >&2
  failed=1
else
  echo "   run.sh built the program and stopped for want of a display, as it should"
fi

fresh test "bash scripts/test.sh" 6
if [ "$status" -ne 0 ] || ! grep -q "^tests: [0-9]* passed, 0 failed" "$logs/test.log"; then
  echo "FAIL: test.sh" >&2
  failed=1
fi

leftover=$(findmnt -rn -o TARGET | grep -c "^$cache/" || true)
echo "mounts left under $cache: $leftover"
[ "$leftover" -eq 0 ] || failed=1
[ $failed -eq 0 ] && echo "fresh machine: both commands as expected" || echo "fresh machine: FAILED" >&2
exit $failed
