#!/usr/bin/env bash
# The catalogue check must catch what it is there for: check-catalogues-test.sh SOURCE_DIR POTFILES
# Makes the template from the real sources (as the build does) and runs the check on it and on
# copies of the PO files, each spoilt one way; the real ones must pass, every spoilt one fail.
set -uo pipefail
source_dir=$1 potfiles=$2
check=$source_dir/tests/translations/check-catalogues.sh
make_pot=$source_dir/po/make-pot.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/tiltwriter-catalogues-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# The template of the sources as they are, and of the sources with one more marked text.
"$make_pot" "$work/real.pot" "$source_dir" "$potfiles" || { echo "cannot make the template" >&2; exit 1; }
mkdir -p "$work/src"
cat > "$work/src/NewText.cpp" <<'CPP'
#include "runtime/Translation.h"
const char *Shown() { return tw::Tr("A text added without a translation"); }
AnsiString Boxed() { return tw::AnsiTr("Another text added without a translation"); }
const char *const Stored[] = {tw::TrNoop("A stored text added without a translation")};
CPP
{ cat "$potfiles"; echo "$work/src/NewText.cpp"; } > "$work/potfiles-new"
"$make_pot" "$work/new.pot" "$source_dir" "$work/potfiles-new" || { echo "cannot make the template" >&2; exit 1; }

# A copy of the PO folder with zh_TW.po changed by the sed program, or LINGUAS replaced.
spoilt() { # name sed-program [linguas]
  rm -rf "$work/$1" && cp -r "$source_dir/po" "$work/$1"
  [ -z "$2" ] || sed -i "$2" "$work/$1/zh_TW.po"
  [ -z "${3:-}" ] || echo "$3" > "$work/$1/LINGUAS"
  echo "$work/$1"
}

expect() { # outcome name pot po_dir [text the report must name]
  local outcome=$1 name=$2 pot=$3 dir=$4 named=${5:-} status=0
  "$check" "$pot" "$dir" > "$work/out" 2>&1 || status=$?
  if [ "$outcome" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL: $name: the check failed:"; cat "$work/out"; failed=1
  elif [ "$outcome" = fail ] && [ $status -eq 0 ]; then
    echo "FAIL: $name: the check passed"; failed=1
  elif [ -n "$named" ] && ! grep -qF "$named" "$work/out"; then
    echo "FAIL: $name: the report does not name \"$named\":"; cat "$work/out"; failed=1
  else
    echo "ok: $name"
  fi
}

expect pass "the sources and the PO files as they are" "$work/real.pot" "$source_dir/po"
expect fail "a text marked in the sources without a translation" "$work/new.pot" "$source_dir/po" \
  "A text added without a translation"
expect fail "a text shown in a message box without a translation" "$work/new.pot" "$source_dir/po" \
  "Another text added without a translation"
expect fail "a stored text without a translation" "$work/new.pot" "$source_dir/po" \
  "A stored text added without a translation"
expect fail "a fuzzy translation" "$work/real.pot" "$(spoilt fuzzy '/^msgid "Copy Picture"$/i #, fuzzy')" "Copy Picture"
expect fail "an empty translation" "$work/real.pot" "$(spoilt empty 's/^msgstr "複製圖片"$/msgstr ""/')" "Copy Picture"
expect fail "a translation that lost its placeholder" "$work/real.pot" \
  "$(spoilt placeholder 's/^msgstr "無法開啟顯示器：%1"$/msgstr "無法開啟顯示器"/')"
expect fail "a character that code page 950 cannot hold" "$work/real.pot" \
  "$(spoilt big5 's/^msgstr "複製圖片"$/msgstr "复制图片"/')" "950"
expect fail "a language without its PO file" "$work/real.pot" "$(spoilt missing '' 'zh_TW xx')" "xx.po"
exit $failed
