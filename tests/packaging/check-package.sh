#!/usr/bin/env bash
# Checks what Tiltwriter puts on a Linux desktop.
#
#   check-package.sh <check> <build-dir> <stage-dir> <icon-name> <size,size,...> <MAINICON.xpm>
#
#   stage    installs the build under <stage-dir>/usr, afresh, for the two checks below
#   install  validates the staged desktop entry and AppStream metadata with desktop-file-validate
#            and appstreamcli, checks that every file is where a desktop looks for it, and that
#            the installed program's symbols (nm) hold no test seam
#   icons    checks the program's icon (32 x 32, at most 16 colours) and the staged theme icons:
#            one PNG of each size, the 32 px one pixel for pixel the program's icon, a scalable
#            one, and the sizes from 48 px up rendered from it, not enlarged from the 32 px one
#   deb      builds the Debian package with CPack in a temporary folder and checks its fields, its
#            files and lintian's verdict: any error fails, warnings are shown
set -uo pipefail

if [ $# -ne 6 ]; then
  echo "usage: $0 stage|install|icons|deb <build-dir> <stage-dir> <icon-name> <size,size,...> <MAINICON.xpm>" >&2
  exit 2
fi
check=$1
build=$2
root=$3
app_id=$4
IFS=, read -r -a sizes <<<"$5"
xpm=$6
# CMake and CPack: those that made the build when CTest runs this, else the ones on the PATH.
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
need() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "FAIL: $tool is not installed (scripts/install-deps.sh test installs it)" >&2
      exit 1
    fi
  done
}

work=$(mktemp -d "${TMPDIR:-/tmp}/tiltwriter-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

stage() {
  rm -rf "${root:?}"
  if ! "$cmake" --install "$build" --prefix "$root/usr" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install $build" >&2
    exit 1
  fi
}

check_install() {
  need desktop-file-validate appstreamcli
  local desktop=$root/usr/share/applications/$app_id.desktop
  local metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
  for f in usr/bin/Tiltwriter usr/bin/tiltwriter-render "usr/share/applications/$app_id.desktop" \
           "usr/share/metainfo/$app_id.metainfo.xml" usr/share/man/man1/Tiltwriter.1.gz \
           usr/share/man/man1/tiltwriter-render.1.gz usr/share/man/zh_TW/man1/Tiltwriter.1.gz \
           usr/share/man/zh_TW/man1/tiltwriter-render.1.gz \
           usr/share/doc/tiltwriter/copyright usr/share/doc/tiltwriter/changelog.Debian.gz; do
    [ -f "$root/$f" ] || fail "the install has no /$f"
  done
  [ -x "$root/usr/bin/Tiltwriter" ] || fail "/usr/bin/Tiltwriter is not executable"
  [ -x "$root/usr/bin/tiltwriter-render" ] || fail "/usr/bin/tiltwriter-render is not executable"
  # The manual pages of tiltwriter-render and the Chinese ones read without a warning from the
  # formatter.
  if command -v man >/dev/null 2>&1; then
    local warnings page
    for page in man1/tiltwriter-render.1.gz zh_TW/man1/Tiltwriter.1.gz zh_TW/man1/tiltwriter-render.1.gz; do
      warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$root/usr/share/man/$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "the manual page $page has warnings: $warnings"
    done
  fi

  # The installed programs carry none of the tests' ways in: no fault switches, no stand-ins for
  # the code page, the screen or the message box, no test fonts.
  need nm
  local program symbols seams
  for program in Tiltwriter tiltwriter-render; do
    symbols=$(nm -C "$root/usr/bin/$program" 2>/dev/null)
    grep -q 'PlatformContext' <<<"$symbols" || fail "nm lists no symbols of /usr/bin/$program to check"
    seams=$(grep -E 'ForTesting|Testing|tw::test::|TestPlatform|TestFonts|SetFault|Sink' <<<"$symbols")
    [ -z "$seams" ] || fail "/usr/bin/$program holds test seams: $seams"
  done

  if [ -f "$desktop" ]; then
    local out
    out=$(desktop-file-validate "$desktop" 2>&1)
    local rc=$?
    [ -n "$out" ] && echo "$out"
    # Its warnings fail too: each names a key that some desktop reads otherwise or not at all.
    if [ $rc -ne 0 ] || grep -q 'error:\|warning:' <<<"$out"; then
      fail "desktop-file-validate rejects $app_id.desktop"
    fi
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name the icon $app_id"
    grep -qx "Exec=Tiltwriter" "$desktop" || fail "the desktop entry does not start Tiltwriter"
    grep -q "^Categories=.*\bQt;" "$desktop" || fail "the desktop entry's categories do not include Qt"
    # Merged from the PO files: a menu in Taiwan shows the entry in Chinese.
    local key
    for key in "Name[zh_TW]=Tiltwriter 旋轉文字" "GenericName[zh_TW]=旋轉文字" \
               "Comment[zh_TW]=以選定的角度旋轉並繪製一行文字" "Keywords[zh_TW]=旋轉;文字;角度;字型;中文;"; do
      grep -qxF "$key" "$desktop" || fail "the desktop entry lacks $key"
    done
  fi
  if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli rejects $app_id.metainfo.xml"
    # Name, summary, description and keywords in Traditional Chinese, merged from the PO files.
    local element
    for element in '<name xml:lang="zh_TW">Tiltwriter 旋轉文字</name>' \
                   '<summary xml:lang="zh_TW">以選定的角度旋轉並繪製一行文字</summary>' \
                   '<p xml:lang="zh_TW">Tiltwriter 會把一行文字' '<keyword xml:lang="zh_TW">旋轉</keyword>'; do
      grep -qF "$element" "$metainfo" || fail "$app_id.metainfo.xml lacks $element"
    done
    # With the network check as well every address in it must be real; so none may be made up.
    if grep -n 'example\.\(org\|com\|net\)' "$metainfo"; then
      fail "$app_id.metainfo.xml names a placeholder address (above)"
    fi
    # The installed tree as a software centre reads it: the metadata with the desktop entry that
    # it launches.
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
  fi
}

check_icons() {
  need identify compare convert rsvg-convert
  # The program's own icon: one 32 x 32 picture with at most 16 colours, transparency included.
  local header
  header=$(grep -m1 -o '"[0-9]\+ [0-9]\+ [0-9]\+ [0-9]\+' "$xpm" | tr -d '"')
  read -r w h ncolours cpp <<<"$header"
  [ "$w x $h" = "32 x 32" ] || fail "MAINICON.xpm is $w x $h, not 32 x 32"
  [ "${ncolours:-99}" -le 16 ] || fail "MAINICON.xpm declares $ncolours colours, more than 16"
  [ "${cpp:-0}" -eq 1 ] || fail "MAINICON.xpm uses $cpp characters a pixel"
  local shown
  shown=$(identify -format '%w %h %k' "$xpm" 2>&1) || fail "ImageMagick cannot read MAINICON.xpm: $shown"
  read -r w h ncolours <<<"$shown"
  [ "$w x $h" = "32 x 32" ] || fail "MAINICON.xpm reads as $w x $h"
  [ "${ncolours:-99}" -le 16 ] || fail "MAINICON.xpm shows $ncolours colours"

  local theme=$root/usr/share/icons/hicolor
  for s in "${sizes[@]}"; do
    local png=$theme/${s}x${s}/apps/$app_id.png
    if [ ! -f "$png" ]; then
      fail "no ${s}x${s} icon at ${png#"$root"}"
      continue
    fi
    local got
    got=$(identify -format '%m %w %h' "$png" 2>&1)
    [ "$got" = "PNG $s $s" ] || fail "${s}x${s}/apps/$app_id.png is '$got', not 'PNG $s $s'"
  done
  for s in 32 48; do
    [[ " ${sizes[*]} " == *" $s "* ]] || fail "no ${s}x${s} icon is made; desktops look for it first"
  done
  # The 32 px theme icon is the program's icon itself, every pixel and its transparency.
  local differ
  differ=$(compare -metric AE "$xpm" "$theme/32x32/apps/$app_id.png" null: 2>&1)
  [ "$differ" = "0" ] || fail "the 32x32 theme icon differs from MAINICON.xpm in $differ pixels"
  # The scalable icon, and every other size drawn from it rather than enlarged from the 32 px
  # pixel art: each is close to what a second SVG renderer (librsvg) makes of the scalable icon at
  # that size, and far from the 32 px icon enlarged with sharp blocks or smoothly. (Measured as
  # ImageMagick's normalised root mean square difference: renderers differ by under 0.01 at edges,
  # an enlargement by over 0.05 from 48 px up.)
  local svg=$theme/scalable/apps/$app_id.svg
  if [ ! -f "$svg" ]; then
    fail "no scalable icon at ${svg#"$root"}"
    return
  fi
  local s
  for s in "${sizes[@]}"; do
    [ "$s" -ge 48 ] || continue
    local png=$theme/${s}x${s}/apps/$app_id.png
    [ -f "$png" ] || continue
    if ! rsvg-convert -w "$s" -h "$s" "$svg" -o "$work/svg-$s.png"; then
      fail "librsvg cannot render the scalable icon"
      return
    fi
    local to_svg blocky smooth
    to_svg=$(rmse "$png" "$work/svg-$s.png")
    blocky=$(convert "$theme/32x32/apps/$app_id.png" -filter point -resize "${s}x${s}!" png:- | rmse "$png" -)
    smooth=$(convert "$theme/32x32/apps/$app_id.png" -resize "${s}x${s}!" png:- | rmse "$png" -)
    echo "${s}x${s}: differs from the SVG by $to_svg, from the 32 px icon enlarged by $blocky (blocks) and $smooth (smooth)"
    awk -v d="$to_svg" 'BEGIN { exit !(d < 0.02) }' ||
      fail "the ${s}x${s} icon is not the scalable icon rendered at that size ($to_svg)"
    awk -v a="$blocky" -v b="$smooth" 'BEGIN { exit !(a > 0.04 && b > 0.04) }' ||
      fail "the ${s}x${s} icon is the 32 px icon enlarged ($blocky, $smooth)"
  done
}

# The normalised root mean square difference of two pictures, as compare prints it in brackets.
rmse() {
  compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'
}

check_deb() {
  need "$cpack" dpkg-deb lintian file readelf
  local out=$work/package
  if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack -G DEB" >&2
    exit 1
  fi
  local debs=("$out"/*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made ${#debs[@]} packages: ${debs[*]}"
    return
  fi
  local deb=${debs[0]}
  echo "package: $(basename "$deb")"
  dpkg-deb --info "$deb"

  [ "$(dpkg-deb --field "$deb" Package)" = tiltwriter ] || fail "the package is not named tiltwriter"
  [ "$(dpkg-deb --field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "the package is not built for $(dpkg --print-architecture)"
  dpkg-deb --extract "$deb" "$work/extracted"
  local depends
  depends=$(dpkg-deb --field "$deb" Depends)
  # What the program loads besides the libraries it links: Qt's platform plugins and a Kai face.
  local wanted=(qt6-qpa-plugins "fonts-arphic-ukai | fonts-arphic-bkai00mp")
  # The package of each library that the program links and that the package must bring along.
  local lib
  for lib in $(readelf -d "$work/extracted/usr/bin/Tiltwriter" "$work/extracted/usr/bin/tiltwriter-render" 2>/dev/null |
               sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p' | sort -u); do
    case $lib in
      libQt6Widgets.so.6) wanted+=(libqt6widgets6) ;;
      libQt6Gui.so.6) wanted+=(libqt6gui6) ;;
      libQt6Core.so.6) wanted+=(libqt6core6) ;;
      libfreetype.so.6) wanted+=(libfreetype6) ;;
      libfontconfig.so.1) wanted+=(libfontconfig1) ;;
      libpng16.so.16) wanted+=(libpng16-16) ;;
    esac
  done
  local dep
  for dep in "${wanted[@]}"; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks '$dep': $depends"
  done
  local recommends
  recommends=$(dpkg-deb --field "$deb" Recommends)
  [[ "$recommends" == *fcitx5-frontend-qt6* ]] || fail "Recommends lacks the fcitx5 input method plugin"
  [[ ", $recommends," == *", qt6-wayland,"* ]] || fail "Recommends lacks qt6-wayland, Qt's Wayland plugin: $recommends"
  [[ ", $recommends," == *", qt6-translations-l10n,"* ]] ||
    fail "Recommends lacks qt6-translations-l10n, Qt's own translations: $recommends"
  # No made-up addresses: a field that would need one is left out.
  if dpkg-deb --info "$deb" | grep -i 'example\.\(org\|com\|net\)'; then
    fail "the package names a placeholder address (above)"
  fi

  dpkg-deb --contents "$deb" >"$work/contents"
  for f in ./usr/bin/Tiltwriter ./usr/bin/tiltwriter-render "./usr/share/applications/$app_id.desktop" \
           "./usr/share/metainfo/$app_id.metainfo.xml" "./usr/share/icons/hicolor/32x32/apps/$app_id.png" \
           "./usr/share/icons/hicolor/48x48/apps/$app_id.png" "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
           ./usr/share/man/man1/Tiltwriter.1.gz ./usr/share/man/zh_TW/man1/Tiltwriter.1.gz \
           ./usr/share/man/man1/tiltwriter-render.1.gz ./usr/share/man/zh_TW/man1/tiltwriter-render.1.gz \
           ./usr/share/doc/tiltwriter/copyright ./usr/share/doc/tiltwriter/changelog.Debian.gz; do
    grep -q " $f\$" "$work/contents" || fail "the package has no $f"
  done
  grep -q '^-rwxr-xr-x root/root .* ./usr/bin/Tiltwriter$' "$work/contents" ||
    fail "/usr/bin/Tiltwriter is not an executable owned by root: $(grep Tiltwriter$ "$work/contents")"
  if grep -v '^drwxr-xr-x root/root\|^-rw-r--r-- root/root\|^-rwxr-xr-x root/root' "$work/contents"; then
    fail "the package has files with other owners or permissions (listed above)"
  fi
  for exe in Tiltwriter tiltwriter-render; do
    file "$work/extracted/usr/bin/$exe" | grep -q ', stripped' ||
      fail "/usr/bin/$exe is not stripped: $(file -b "$work/extracted/usr/bin/$exe")"
  done

  # lintian's errors fail; its warnings are shown for a person to weigh.
  lintian --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1
  local rc=$?
  grep -v '^running with root privileges' "$work/lintian.log"
  if grep -q '^E: ' "$work/lintian.log"; then
    fail "lintian reports errors"
  elif [ $rc -ne 0 ]; then
    fail "lintian failed with status $rc"
  fi
}

case $check in
  stage) stage ;;
  install) check_install ;;
  icons) check_icons ;;
  deb) check_deb ;;
  *) echo "unknown check: $check" >&2; exit 2 ;;
esac

if [ $failures -ne 0 ]; then
  echo "$check: $failures failed" >&2
  exit 1
fi
echo "$check: all passed"
