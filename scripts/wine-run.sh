#!/usr/bin/env bash
# Runs a Windows program under Wine in a Wine prefix of the tests' own:
#     scripts/wine-run.sh --prefix DIR program.exe [args...]
# The prefix is made at the first run (wineboot, then the Kai face registered under the name
# "標楷體"), by one run at a time, and reused by every later one; DIR/ready marks it complete.
# Wine sees only the fonts the tests name: its fontconfig is one of the prefix's own, with the
# Debian font files the Linux tests use and nothing else (Debian's Wine ships no fonts of its own;
# fonts-wine is not installed). TILTWRITER_WINE_FONTS=none gives a run without a single font, in
# a prefix of its own beside DIR (DIR-without-fonts): Wine records the fonts it has seen in the
# prefix's registry and loads them from there again.
# The program's exit status is this script's.
set -euo pipefail

if [ "${1:-}" != "--prefix" ] || [ $# -lt 3 ]; then
  echo "usage: wine-run.sh --prefix DIR program.exe [args...]" >&2
  exit 2
fi
prefix=$2
shift 2

wine=$(command -v wine64 || command -v wine || true)
if [ -z "$wine" ]; then
  echo "wine-run.sh: Wine is not installed (bash scripts/install-deps.sh test)" >&2
  exit 127
fi

[ "${TILTWRITER_WINE_FONTS:-tests}" = none ] && prefix="${prefix%/}-without-fonts"
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
export WINEPREFIX="$prefix/drive"
# The Wine server's socket and lock go into a folder of the prefix's own, so that nothing of Wine
# stays in the system's temporary folder; every Wine process of the prefix finds the server there.
export TMPDIR="$prefix/tmp"
mkdir -p "$TMPDIR"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono and no Gecko: nothing here needs .NET or an HTML engine, and wineboot would ask to
# download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine derives its ANSI code page from the locale: C.UTF-8 gives an English Windows (1252), so
# that what the program shows in code page 950 is converted by the program, never by accident.
export LC_ALL="${TILTWRITER_WINE_LOCALE:-C.UTF-8}"
unset LANGUAGE
# TILTWRITER_WINE_UI_LANGUAGE=zh_TW.UTF-8 gives the same Windows with a Traditional Chinese user
# interface language (GetUserDefaultUILanguage 0x0404): Wine takes it from the locale of messages,
# and its code page still from LC_CTYPE. Where the machine lacks that locale, localedef makes it
# in a folder of the prefix's own.
ui_language="${TILTWRITER_WINE_UI_LANGUAGE:-}"
if [ -n "$ui_language" ]; then
  export LC_CTYPE="$LC_ALL" LANG="$LC_ALL" LC_MESSAGES="$ui_language"
  unset LC_ALL
fi

# The fonts Wine may use.
fonts_conf="$prefix/fonts.conf"
empty_conf="$prefix/no-fonts.conf"
if [ ! -f "$fonts_conf" ] || [ ! -f "$empty_conf" ]; then
  cat >"$fonts_conf.tmp" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/arphic</dir>
  <dir>/usr/share/fonts/truetype/arphic-bkai00mp</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>FONTCACHE</cachedir>
</fontconfig>
CONF
  sed -i "s|FONTCACHE|$prefix/fontconfig-cache|" "$fonts_conf.tmp"
  mv "$fonts_conf.tmp" "$fonts_conf"
  sed -e '/<dir>/d' "$fonts_conf" >"$empty_conf.tmp"
  mv "$empty_conf.tmp" "$empty_conf"
fi
case "${TILTWRITER_WINE_FONTS:-tests}" in
  none) export FONTCONFIG_FILE="$empty_conf" ;;
  *) export FONTCONFIG_FILE="$fonts_conf" ;;
esac

make_prefix() {
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1
  # A Traditional Chinese Windows has its Kai face under the family name 標楷體. Here the
  # Debian Kai face stands in for it through the system's own substitution table, which GDI's
  # font mapper reads when it matches a LOGFONT's face name.
  # The window font of old and the system's dialog and caption faces, which this Wine does not
  # have, stand in as DejaVu Sans, as on Linux, and the system links that to the Kai face for the
  # Chinese characters, as a Windows links its dialog face to its Chinese faces; the Chinese faces
  # of a Windows, where the edit boxes' text layout looks for Chinese characters, are the Kai face
  # too. Wine draws the
  # windows' frames and title bars itself (so the X window is the whole window), at the usual
  # caption height.
  local link
  link=$(printf 'ukai.ttc,AR PL UKai TW' | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//')
  local reg="$prefix/kai.reg"
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
    '"標楷體"="AR PL UKai TW"' '"MS Sans Serif"="DejaVu Sans"' '"MS Shell Dlg"="DejaVu Sans"' \
    '"MS Shell Dlg 2"="DejaVu Sans"' '"Tahoma"="DejaVu Sans"' \
    '"Microsoft JhengHei"="AR PL UKai TW"' '"PMingLiU"="AR PL UKai TW"' '"MingLiU"="AR PL UKai TW"' \
    '"Microsoft YaHei"="AR PL UKai TW"' '"SimSun"="AR PL UKai TW"' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]' \
    "\"DejaVu Sans\"=hex(7):${link}00,00,00,00" '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Decorated"="N"' '' \
    '[HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics]' '"CaptionHeight"="18"' '"SmCaptionHeight"="15"' \
    '"MenuHeight"="18"' '' |
    iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
  "$wine" regedit /S "$(winepath_of "$reg")" >/dev/null 2>&1
  touch "$prefix/ready"
}
winepath_of() { echo "Z:${1//\//\\}"; }

if [ ! -f "$prefix/ready" ]; then
  exec 9>"$prefix/lock"
  flock 9
  [ -f "$prefix/ready" ] || make_prefix
  flock -u 9
  exec 9>&-
fi

if [ -n "$ui_language" ] && [ -n "$(LC_ALL="$ui_language" locale 2>&1 >/dev/null)" ]; then
  locales="$prefix/locales"
  exec 9>"$prefix/lock"
  flock 9
  if [ ! -d "$locales/$ui_language" ]; then
    mkdir -p "$locales"
    localedef -i "${ui_language%%.*}" -f "${ui_language#*.}" "$locales/$ui_language.tmp" >/dev/null 2>&1 || true
    [ -d "$locales/$ui_language.tmp" ] && mv "$locales/$ui_language.tmp" "$locales/$ui_language"
  fi
  flock -u 9
  exec 9>&-
  export LOCPATH="$locales"
fi

exec "$wine" "$@"
