#!/usr/bin/env bash
# Installs the two Debian packages on a fresh minimal Debian 12 root file system, as a machine
# that had nothing else would get them, and says what each brings along:
#   1. tiltwriter-render alone, with --no-install-recommends: it brings no Qt package, and it draws
#      a picture there;
#   2. then tiltwriter, with --no-install-recommends: it installs, and its lower-case command
#      answers --version.
#
#   sudo bash tests/packaging/fresh-root.sh DEB-FOLDER    (where cpack wrote the two packages)
#
# Needs root and mmdebstrap. The root file system (mmdebstrap's minbase variant, made anew each
# time, never kept) uses this machine's apt sources and configuration as they are. The whole run
# is bounded in time (TILTWRITER_FRESH_ROOT_SECONDS, default 1200). It downloads a few hundred
# megabytes, so it is not part of scripts/test.sh.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: sudo bash $0 DEB-FOLDER" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-root.sh needs root (it makes a root file system): sudo bash $0 $1" >&2
  exit 1
fi
command -v mmdebstrap >/dev/null || { echo "fresh-root.sh needs mmdebstrap (apt-get install mmdebstrap)" >&2; exit 1; }
shopt -s nullglob
render=("$1"/tiltwriter-render_*.deb)
window=("$1"/tiltwriter_*.deb)
if [ ${#render[@]} -ne 1 ] || [ ${#window[@]} -ne 1 ]; then
  echo "$1 must hold one tiltwriter-render_*.deb and one tiltwriter_*.deb" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tiltwriter-fresh-root.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "${render[0]}" "$work/render.deb"
cp "${window[0]}" "$work/window.deb"
chmod 755 "$work"

# Every hook gets the root file system as $1. What is installed is listed before and after each
# step, into this script's folder outside it.
installed='chroot "$1" dpkg-query -W -f "\${Package}\n" | sort >'
install='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends'
seconds=${TILTWRITER_FRESH_ROOT_SECONDS:-1200}
echo "== a fresh Debian 12 root file system (minbase), at most ${seconds}s"
start=$SECONDS
timeout "$seconds" mmdebstrap --variant=minbase --format=null --quiet \
  --setup-hook='rm -f "$1/etc/apt/sources.list"; cp -a /etc/apt/. "$1/etc/apt/"' \
  --customize-hook="mkdir -p \"\$1/root/debs\" && cp $work/render.deb $work/window.deb \"\$1/root/debs/\"" \
  --customize-hook="$installed $work/base.list" \
  --customize-hook="$install /root/debs/render.deb >$work/render.log 2>&1" \
  --customize-hook="$installed $work/render.list" \
  --customize-hook="chroot \"\$1\" tiltwriter-render --text 'Tiltwriter 旋轉字串' --angle 45 -o /root/turned.png && cp \"\$1/root/turned.png\" $work/" \
  --customize-hook="$install /root/debs/window.deb >$work/window.log 2>&1" \
  --customize-hook="$installed $work/window.list" \
  --customize-hook="chroot \"\$1\" tiltwriter --version >$work/version.txt" \
  bookworm /dev/null >"$work/mmdebstrap.log" 2>&1
status=$?
echo "   mmdebstrap ended with status $status after $((SECONDS - start))s"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
if [ $status -ne 0 ]; then
  tail -n 20 "$work/mmdebstrap.log" "$work"/*.log 2>/dev/null | grep -v '^$' >&2
  fail "the fresh root file system could not be made or a step in it failed (status $status; 124: out of time)"
  exit 1
fi

brought() { comm -13 "$1" "$2"; }
render_brought=$(brought "$work/base.list" "$work/render.list")
window_brought=$(brought "$work/render.list" "$work/window.list")
echo "== the fresh root had $(wc -l <"$work/base.list") packages"
echo "== tiltwriter-render alone brought $(wc -l <<<"$render_brought") packages (itself included):"
echo "$render_brought" | column -c 100 | sed 's/^/   /'
qt=$(grep -i 'qt' <<<"$render_brought")
[ -z "$qt" ] || fail "tiltwriter-render brought Qt: $qt"
if [ -s "$work/turned.png" ] && command -v file >/dev/null; then
  echo "   and drew: $(file -b "$work/turned.png")"
  file -b "$work/turned.png" | grep -q '^PNG image data, 413 x 413' || fail "tiltwriter-render drew no 413 x 413 PNG there"
else
  fail "tiltwriter-render drew nothing there"
fi
echo "== then tiltwriter brought $(wc -l <<<"$window_brought") packages more (itself included)"
echo "   tiltwriter --version: $(cat "$work/version.txt")"
grep -qi '^tiltwriter [0-9]' "$work/version.txt" || fail "tiltwriter --version did not answer"
[ $failed -eq 0 ] && echo "fresh root: as expected" || echo "fresh root: FAILED" >&2
exit $failed
