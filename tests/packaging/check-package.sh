#!/usr/bin/env bash
# Checks what Tiltwriter puts on a Linux desktop.
#
#   check-package.sh <check> <build-dir> <stage-dir> <icon-name> <size,size,...> <MAINICON.xpm>
#
#   stage    installs the build under <stage-dir>/usr, afresh, for the two checks below
#   install  validates the staged desktop entry and AppStream metadata with desktop-file-validate
#            and appstreamcli, checks that every file is where a desktop looks for it, and that
#            the installed program's symbols (nm) hold no test seam
#   title    starts the staged lower-case command on a display of its own, with no TrueType font,
#            presses Rotate and reads the titles of the window and of the message box: "Tiltwriter";
#            and the window's class, which must be the desktop entry's
#   icons    checks the program's icon (32 x 32, at most 16 colours) and the staged theme icons:
#            one PNG of each size, the 32 px one pixel for pixel the program's icon, a scalable
#            one, and the sizes from 48 px up rendered from it, not enlarged from the 32 px one
#   deb      builds the two Debian packages as a packager does, twice, in two temporary folders,
#            and checks that both builds give the same bytes, the packages' fields, files, time
#            stamps, changelog and maintainer, lintian's verdict (no error, no warning) and
#            hardening-check's
set -uo pipefail

if [ $# -ne 6 ]; then
  echo "usage: $0 stage|install|title|icons|deb <build-dir> <stage-dir> <icon-name> <size,size,...> <MAINICON.xpm>" >&2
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
source=$(cd "$(dirname "$0")/../.." && pwd)
# The packaging tools sort, compare and word their findings in one locale, whatever the user's.
export LC_ALL=C.UTF-8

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

work=$(mktemp -d "${TMPDIR:-/tmp}/tiltwriter-package-$$.XXXXXX")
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
           usr/share/man/zh_TW/man1/tiltwriter-render.1.gz; do
    [ -f "$root/$f" ] || fail "the install has no /$f"
  done
  [ -x "$root/usr/bin/Tiltwriter" ] || fail "/usr/bin/Tiltwriter is not executable"
  [ -x "$root/usr/bin/tiltwriter-render" ] || fail "/usr/bin/tiltwriter-render is not executable"
  # The lower-case command and its manual page: links beside the program and its page.
  [ "$(readlink "$root/usr/bin/tiltwriter")" = Tiltwriter ] ||
    fail "/usr/bin/tiltwriter is not a link to Tiltwriter: $(ls -l "$root/usr/bin/tiltwriter" 2>&1)"
  [ "$(readlink "$root/usr/share/man/man1/tiltwriter.1.gz")" = Tiltwriter.1.gz ] ||
    fail "/usr/share/man/man1/tiltwriter.1.gz is not a link to Tiltwriter.1.gz"
  # What only a Debian package carries stays out of an ordinary install (a home, /usr/local).
  local debian_only
  debian_only=$(cd "$root" && find usr/share/doc usr/share/lintian 2>/dev/null)
  [ -z "$debian_only" ] || fail "the install holds the Debian package's own files: $debian_only"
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
    # A software centre that is asked for a command finds the package by these.
    local binary
    for binary in Tiltwriter tiltwriter tiltwriter-render; do
      grep -q "<binary>$binary</binary>" "$metainfo" || fail "$app_id.metainfo.xml does not provide the command $binary"
    done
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

check_title() {
  need Xvfb xdotool xprop
  # A display, a home and a runtime folder of the check's own; no session bus, so that the toolkit
  # starts none of its own that could outlive the check.
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  local xvfb=$! display= i
  exec 3>&-
  for i in $(seq 100); do
    display=$(cat "$work/display")
    [ -n "$display" ] && break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    kill "$xvfb" 2>/dev/null
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    return
  fi
  # The display answers before the program starts: where another X server of the same number was
  # just ending (a test beside this one), its socket can still take the first connections.
  for i in $(seq 100); do
    DISPLAY=":$display" xprop -root >/dev/null 2>&1 && break
    sleep 0.1
  done
  # Started by its lower-case link, with no TrueType font to draw with (one PostScript-outline
  # face alone, which the window's own texts can use), the program opens its window, and a press
  # of Rotate (Enter, on the focused button) brings the message box that says so: its caption is
  # the application's title, which comes from the executable's name.
  mkdir -p "$work/fonts" "$work/fontcache"
  ln -sf /usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf "$work/fonts/"
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
    "$work/fonts" "$work/fontcache" >"$work/fonts.conf"
  env -i PATH="$PATH" DISPLAY=":$display" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
      QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tiltwriter-test-session-bus \
      FONTCONFIG_FILE="$work/fonts.conf" "$root/usr/bin/tiltwriter" >"$work/program.log" 2>&1 &
  local program=$!
  local -a windows=()
  shown() { mapfile -t windows < <(DISPLAY=":$display" xdotool search --onlyvisible --pid "$program" 2>/dev/null); }
  for i in $(seq 200); do
    shown
    [ ${#windows[@]} -ge 1 ] && break
    sleep 0.1
  done
  local titles=() class=
  if [ ${#windows[@]} -eq 1 ]; then
    # The class X11 gives the window, by which a desktop finds the window's menu entry.
    class=$(DISPLAY=":$display" xprop -id "${windows[0]}" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    DISPLAY=":$display" xdotool windowfocus --sync "${windows[0]}" key Return
    for i in $(seq 100); do
      shown
      [ ${#windows[@]} -ge 2 ] && break
      sleep 0.1
    done
    local w
    for w in "${windows[@]}"; do titles+=("$(DISPLAY=":$display" xdotool getwindowname "$w")"); done
  fi
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  if [ ${#titles[@]} -ne 2 ]; then
    fail "/usr/bin/tiltwriter showed ${#windows[@]} windows, not its window and then a message box: $(cat "$work/program.log")"
  elif [ "${titles[0]}" != Tiltwriter ] || [ "${titles[1]}" != Tiltwriter ]; then
    fail "started as /usr/bin/tiltwriter, the window and the message box are titled '${titles[0]}' and '${titles[1]}', not 'Tiltwriter'"
  else
    echo "started as /usr/bin/tiltwriter, the window and its message box are titled '${titles[0]}' and '${titles[1]}'"
  fi
  local entry_class
  entry_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
  [ -n "$class" ] && [ "$class" = "$entry_class" ] ||
    fail "started as /usr/bin/tiltwriter, the window's class is '$class', not the desktop entry's '$entry_class'"
}

# The normalised root mean square difference of two pictures, as compare prints it in brackets.
rmse() {
  compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'
}

# The packages as a packager builds them: the source as it stands here (tracked files and new ones
# git does not ignore) copied into two folders of different names, each configured with the
# package preset (dpkg-buildflags), built and packed with a test identity. The one is made a git
# checkout whose one commit has the time of the last commit here, from which cpack takes the
# files' time; the other is given that time as SOURCE_DATE_EPOCH. Both must give the same bytes.
packager_name="Tiltwriter Test Packager"
packager_email=packager@tiltwriter.test

copy_source() { # folder
  mkdir -p "$1"
  if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard |
      tar -C "$source" --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -C "$1" -xf -
  else
    tar -C "$source" --exclude='./build*' -cf - . | tar -C "$1" -xf -
  fi
}

build_packages() { # folder, then the environment of cpack as NAME=VALUE words
  local dir=$1
  shift
  if ! (cd "$dir/src" && "$cmake" --preset package && "$cmake" --build --preset package) >"$dir/build.log" 2>&1; then
    tail -n 30 "$dir/build.log" >&2
    echo "FAIL: the package preset does not build in $dir/src" >&2
    exit 1
  fi
  if ! (cd "$dir/src" && env "$@" "$cpack" --config build-package/CPackConfig.cmake -B "$dir/debs") >"$dir/cpack.log" 2>&1; then
    cat "$dir/cpack.log" >&2
    echo "FAIL: cpack in $dir/src" >&2
    exit 1
  fi
}

# Says where two packages of one name differ: which member of the archive, which file in it.
explain_difference() { # deb deb
  local x=$work/differ
  rm -rf "$x" && mkdir -p "$x/1" "$x/2"
  (cd "$x/1" && ar x "$1") && (cd "$x/2" && ar x "$2")
  local m
  for m in $(ls "$x/1"); do
    cmp -s "$x/1/$m" "$x/2/$m" && continue
    echo "  the member $m differs"
    case $m in
      *.tar.*)
        mkdir -p "$x/1/${m%%.*}" "$x/2/${m%%.*}"
        tar -C "$x/1/${m%%.*}" -xf "$x/1/$m" && tar -C "$x/2/${m%%.*}" -xf "$x/2/$m"
        diff <(tar -tvf "$x/1/$m") <(tar -tvf "$x/2/$m") | sed 's/^/    /'
        diff -rq "$x/1/${m%%.*}" "$x/2/${m%%.*}" | sed 's/^/    /'
        ;;
    esac
  done
}

check_deb() {
  need "$cpack" dpkg-deb dpkg-parsechangelog lintian hardening-check file readelf ar git tar
  local epoch
  epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) || epoch=1797638400
  local one=$work/one two=$work/second-build
  # The builds run beside other tests: four jobs at most, unless the one who runs them says.
  local cores
  cores=$(nproc)
  export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$((cores < 4 ? cores : 4))}
  copy_source "$one/src"
  copy_source "$two/src"
  git -C "$one/src" init -q
  git -C "$one/src" add -A
  GIT_AUTHOR_DATE="@$epoch +0000" GIT_COMMITTER_DATE="@$epoch +0000" \
    git -C "$one/src" -c user.name=test -c user.email=test@tiltwriter.test commit -q -m "the source as it stands"
  build_packages "$one" -u SOURCE_DATE_EPOCH DEBFULLNAME="$packager_name" DEBEMAIL="$packager_email"
  build_packages "$two" SOURCE_DATE_EPOCH="$epoch" DEBFULLNAME="$packager_name" DEBEMAIL="$packager_email"

  local version arch
  version=$(sed -n 's/^project(Tiltwriter VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
  version=$version-$(sed -n 's/^set(tiltwriter_debian_revision \([0-9]*\))/\1/p' "$source/packaging/debian/CMakeLists.txt")
  arch=$(dpkg --print-architecture)
  local window=tiltwriter_${version}_$arch.deb render=tiltwriter-render_${version}_$arch.deb
  local made
  made=$(cd "$one/debs" && ls ./*.deb | sed 's,^\./,,' | sort | tr '\n' ' ')
  [ "$made" = "$render $window " ] || { fail "cpack made '$made', not $window and $render"; return; }

  # Two builds, two folders, the same bytes.
  local deb
  for deb in "$window" "$render"; do
    if cmp -s "$one/debs/$deb" "$two/debs/$deb"; then
      echo "$deb: the same $(stat -c %s "$one/debs/$deb") bytes from both builds, sha256 $(sha256sum <"$one/debs/$deb" | cut -c1-16)..."
    else
      fail "$deb differs between the two builds:"
      explain_difference "$one/debs/$deb" "$two/debs/$deb"
    fi
  done

  # Every file carries the time of the last commit, and so does the changelog's sign-off.
  local when signed
  when=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
  signed=$(LC_ALL=C date -u -R -d "@$epoch")
  for deb in "$window" "$render"; do
    local package=${deb%%_*}
    local other_times
    other_times=$(dpkg-deb --fsys-tarfile "$one/debs/$deb" | tar -tv --full-time --utc | grep -v " $when ")
    [ -z "$other_times" ] || fail "$deb has files not of the last commit's time ($when):"$'\n'"$other_times"
    dpkg-deb --extract "$one/debs/$deb" "$work/$package"
    ! grep -rlF "$one" "$work/$package" || fail "$package holds the folder it was built in, $one (above)"
    zcat "$work/$package/usr/share/doc/$package/changelog.Debian.gz" >"$work/$package.changelog"
    local parsed
    parsed=$(dpkg-parsechangelog -l "$work/$package.changelog" 2>&1 >/dev/null)
    [ -z "$parsed" ] || fail "dpkg-parsechangelog finds fault with the changelog of $package: $parsed"
    [ "$(dpkg-parsechangelog -l "$work/$package.changelog" -S Maintainer)" = "$packager_name <$packager_email>" ] ||
      fail "the changelog of $package is not signed by the one who built it: $(tail -1 "$work/$package.changelog")"
    [ "$(dpkg-parsechangelog -l "$work/$package.changelog" -S Date)" = "$signed" ] ||
      fail "the changelog of $package is not dated $signed: $(tail -1 "$work/$package.changelog")"
    [ "$(dpkg-parsechangelog -l "$work/$package.changelog" -S Version)" = "$version" ] ||
      fail "the changelog of $package is not of version $version"
    [ "$(dpkg-deb --field "$one/debs/$deb" Maintainer)" = "$packager_name <$packager_email>" ] ||
      fail "the maintainer of $package is not the one who built it: $(dpkg-deb --field "$one/debs/$deb" Maintainer)"
    [ "$(dpkg-deb --field "$one/debs/$deb" Architecture)" = "$arch" ] || fail "$package is not built for $arch"
    echo "== $deb"
    dpkg-deb --info "$one/debs/$deb" | sed -n '/^ [A-Z]/p'
  done

  check_fields "$one/debs/$window" "$one/debs/$render"
  check_contents "$one"
  check_maintainer "$two"

  # lintian at its most particular: no error and no warning, overridden or not; the rest shown.
  lintian --pedantic --info --show-overrides "$one/debs/$window" "$one/debs/$render" >"$work/lintian.log" 2>&1
  local rc=$?
  grep -v '^running with root privileges' "$work/lintian.log"
  if grep -q '^[EW]: ' "$work/lintian.log"; then
    fail "lintian reports errors or warnings"
  elif [ $rc -ne 0 ]; then
    fail "lintian failed with status $rc"
  fi
  # Every hardening that Debian 12's toolchain can give. The control-flow marking is not asked
  # for: Debian 12's C library start files (crt1.o, Scrt1.o, crti.o) carry none, so the linker
  # marks no executable built there, whatever it is compiled with.
  hardening-check --nocfprotection "$work/tiltwriter/usr/bin/Tiltwriter" "$work/tiltwriter-render/usr/bin/tiltwriter-render" ||
    fail "hardening-check finds an executable not hardened"
}

check_fields() { # tiltwriter.deb tiltwriter-render.deb
  local depends recommends
  depends=$(dpkg-deb --field "$1" Depends)
  local wanted=("tiltwriter-render (= $version)" qt6-qpa-plugins "fonts-arphic-ukai | fonts-arphic-bkai00mp")
  local lib
  # The package of each library that the window program links and that must come along.
  for lib in $(readelf -d "$work/tiltwriter/usr/bin/Tiltwriter" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p'); do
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
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "tiltwriter: Depends lacks '$dep': $depends"
  done
  recommends=$(dpkg-deb --field "$1" Recommends)
  for dep in qt6-wayland "fcitx5-frontend-qt6 | fcitx-frontend-qt6 | ibus" qt6-translations-l10n; do
    [[ ", $recommends," == *", $dep,"* ]] || fail "tiltwriter: Recommends lacks '$dep': $recommends"
  done
  # The command that draws without a window needs neither Qt nor anything that brings it.
  depends=$(dpkg-deb --field "$2" Depends)
  for dep in libfreetype6 libfontconfig1 libpng16-16 "fonts-arphic-ukai | fonts-arphic-bkai00mp"; do
    [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "tiltwriter-render: Depends lacks '$dep': $depends"
  done
  ! grep -qi 'qt' <<<"$depends $(dpkg-deb --field "$2" Recommends)" || fail "tiltwriter-render needs Qt: $depends"
  ! readelf -d "$work/tiltwriter-render/usr/bin/tiltwriter-render" | grep -qi 'NEEDED.*qt' ||
    fail "tiltwriter-render links Qt"
  [ "$(dpkg-deb --field "$2" Source)" = tiltwriter ] || fail "tiltwriter-render does not name its source, tiltwriter"
}

# Each package's files: its programs, links and data, owned by root with the usual permissions,
# the executables stripped; each is exactly what `cmake --install --component` of its program
# installs, and both together what `cmake --install` installs, with the Debian package's own files
# (copyright, changelog, lintian overrides) besides.
check_contents() { # folder of the first build
  local package f
  for package in tiltwriter tiltwriter-render; do
    dpkg-deb --contents "$1/debs/${package}_${version}_$arch.deb" >"$work/$package.contents"
    for f in "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.Debian.gz"; do
      [ -f "$work/$package/$f" ] || fail "$package has no /$f"
    done
    if grep -v '^drwxr-xr-x root/root\|^-rw-r--r-- root/root\|^-rwxr-xr-x root/root\|^lrwxrwxrwx root/root' \
         "$work/$package.contents"; then
      fail "$package has files with other owners or permissions (listed above)"
    fi
  done
  for f in usr/bin/Tiltwriter usr/bin/tiltwriter "usr/share/applications/$app_id.desktop" \
           "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/icons/hicolor/48x48/apps/$app_id.png" \
           usr/share/man/man1/Tiltwriter.1.gz usr/share/man/man1/tiltwriter.1.gz \
           usr/share/man/zh_TW/man1/Tiltwriter.1.gz usr/share/man/zh_TW/man1/tiltwriter.1.gz; do
    [ -e "$work/tiltwriter/$f" ] || [ -L "$work/tiltwriter/$f" ] || fail "tiltwriter has no /$f"
  done
  for f in usr/bin/tiltwriter-render usr/share/man/man1/tiltwriter-render.1.gz usr/share/man/zh_TW/man1/tiltwriter-render.1.gz; do
    [ -f "$work/tiltwriter-render/$f" ] || fail "tiltwriter-render has no /$f"
  done
  [ "$(readlink "$work/tiltwriter/usr/bin/tiltwriter")" = Tiltwriter ] || fail "/usr/bin/tiltwriter is not a link to Tiltwriter"
  local exe
  for exe in tiltwriter/usr/bin/Tiltwriter tiltwriter-render/usr/bin/tiltwriter-render; do
    file "$work/$exe" | grep -q ', stripped' || fail "/${exe#*/} is not stripped: $(file -b "$work/$exe")"
  done

  # What cmake --install installs, whole and by a program's component, against the packages.
  local listed packaged component
  for component in all window render; do
    local args=()
    [ $component = all ] || args=(--component "$component")
    if ! "$cmake" --install "$1/src/build-package" "${args[@]}" --prefix "$work/plain-$component/usr" \
         >"$work/plain.log" 2>&1; then
      cat "$work/plain.log" >&2
      fail "cmake --install ${args[*]} of the package build"
      continue
    fi
    listed=$(cd "$work/plain-$component" && find . ! -type d | sort)
    case $component in
      all) packaged=$(cat "$work/tiltwriter.contents" "$work/tiltwriter-render.contents") ;;
      window) packaged=$(cat "$work/tiltwriter.contents") ;;
      render) packaged=$(cat "$work/tiltwriter-render.contents") ;;
    esac
    packaged=$(grep -v '^d' <<<"$packaged" | sed 's/^.* \(\.\/[^ ]*\)\( -> .*\)\?$/\1/' |
               grep -v '^\./usr/share/doc/\|^\./usr/share/lintian/' | sort)
    if [ "$listed" != "$packaged" ]; then
      fail "cmake --install ${args[*]} and the packages differ (< installed only, > packaged only):"
      diff <(echo "$listed") <(echo "$packaged") | grep '^[<>]' >&2
    fi
  done
}

# Who the maintainer is: DEBFULLNAME and DEBEMAIL (the address alone, or with the name in it), or
# the cache variables, which win; without a name and an address, or with a malformed one, no
# package is made and cpack says why. So too without a time for the files.
check_maintainer() { # folder of a build
  local dir=$1 row
  local rows=(
    "no one named|-u DEBFULLNAME -u DEBEMAIL|fails|set DEBFULLNAME to your name and DEBEMAIL"
    "an address without a name|-u DEBFULLNAME DEBEMAIL=ada@tiltwriter.test|fails|set DEBFULLNAME"
    "a name without an address|-u DEBEMAIL DEBFULLNAME=Ada|fails|set DEBFULLNAME"
    "an address that is none|DEBFULLNAME=Ada DEBEMAIL=ada|fails|'ada' is not an address"
    "a comma in the name|DEBFULLNAME=Lovelace,_Ada DEBEMAIL=ada@tiltwriter.test|fails|holds a comma"
    "the name in DEBEMAIL|-u DEBFULLNAME DEBEMAIL=Ada_Lovelace_<ada@tiltwriter.test>|makes|Ada Lovelace <ada@tiltwriter.test>"
    "no time, outside a checkout|-u SOURCE_DATE_EPOCH DEBFULLNAME=Ada DEBEMAIL=ada@tiltwriter.test|fails|set SOURCE_DATE_EPOCH"
  )
  for row in "${rows[@]}"; do
    local name env expect says
    IFS='|' read -r name env expect says <<<"$row"
    local words=()
    read -r -a words <<<"$env"
    words=("${words[@]//_/ }")
    # The folder is no git checkout: the time is given, unless the row is about it.
    [[ "$env" == *SOURCE_DATE_EPOCH* ]] || words+=("SOURCE_DATE_EPOCH=$epoch")
    rm -rf "$dir/maintainer"
    (cd "$dir/src" && env "${words[@]}" "$cpack" --config build-package/CPackConfig.cmake -B "$dir/maintainer") \
      >"$work/maintainer.log" 2>&1
    local rc=$? log
    log=$(tr -s ' \n' ' ' <"$work/maintainer.log")
    if [ "$expect" = fails ]; then
      if [ $rc -eq 0 ] || compgen -G "$dir/maintainer/*.deb" >/dev/null; then
        fail "maintainer, $name: cpack made packages"
      elif [[ "$log" != *"$says"* ]]; then
        fail "maintainer, $name: cpack does not say '$says': $log"
      fi
    else
      local got
      got=$(dpkg-deb --field "$dir/maintainer/tiltwriter_${version}_$arch.deb" Maintainer 2>&1)
      [ $rc -eq 0 ] && [ "$got" = "$says" ] || fail "maintainer, $name: '$got', not '$says' ($log)"
    fi
  done
  # The cache variables, given when the build was configured, win over the environment.
  if ! (cd "$dir/src" && "$cmake" -B build-package -DTILTWRITER_MAINTAINER_NAME="Grace Hopper" \
          -DTILTWRITER_MAINTAINER_EMAIL=grace@tiltwriter.test) >"$work/maintainer.log" 2>&1; then
    fail "maintainer, cache variables: cmake does not configure: $(cat "$work/maintainer.log")"
    return
  fi
  rm -rf "$dir/maintainer"
  (cd "$dir/src" && env DEBFULLNAME=Ada DEBEMAIL=ada@tiltwriter.test SOURCE_DATE_EPOCH="$epoch" \
     "$cpack" --config build-package/CPackConfig.cmake \
     -B "$dir/maintainer") >"$work/maintainer.log" 2>&1
  local got
  got=$(dpkg-deb --field "$dir/maintainer/tiltwriter-render_${version}_$arch.deb" Maintainer 2>&1)
  [ "$got" = "Grace Hopper <grace@tiltwriter.test>" ] || fail "maintainer, cache variables: '$got'"
}

case $check in
  stage) stage ;;
  install) check_install ;;
  icons) check_icons ;;
  title) check_title ;;
  deb) check_deb ;;
  *) echo "unknown check: $check" >&2; exit 2 ;;
esac

if [ $failures -ne 0 ]; then
  echo "$check: $failures failed" >&2
  exit 1
fi
echo "$check: all passed"
