#!/usr/bin/env bash
# The catalogue check: check-catalogues.sh TEMPLATE.pot PO_DIR
# For every language of PO_DIR/LINGUAS: every text of the template has a translation (none
# missing, none empty, none fuzzy), the translation compiles with msgfmt --check (the same
# placeholders as the English, a valid header), and every Traditional Chinese text can be written
# in code page 950, in which the program shows it in its message boxes.
set -uo pipefail
pot=$1 po_dir=$2
failed=0
fail() { echo "check-catalogues: $*" >&2; failed=1; }

[ -s "$pot" ] || { echo "check-catalogues: no template at $pot" >&2; exit 1; }
mapfile -t languages < <(grep -v '^#' "$po_dir/LINGUAS" | tr -s ' \t' '\n' | sed '/^$/d')
[ ${#languages[@]} -gt 0 ] || fail "$po_dir/LINGUAS names no language"
for language in "${languages[@]}"; do
  po=$po_dir/$language.po
  [ -f "$po" ] || { fail "$language is in LINGUAS but $po is missing"; continue; }
  # Each text of the template must have a translation in the PO file that is neither empty nor
  # fuzzy: the PO file brought up to date with the template, as a translator would, shows each one
  # that lacks it.
  merged=$(mktemp)
  if msgmerge --quiet --no-fuzzy-matching -o "$merged" "$po" "$pot"; then
    lacking=$( { msgattrib --untranslated --no-obsolete "$merged"; echo; msgattrib --only-fuzzy --no-obsolete "$merged"; } |
               awk 'BEGIN { RS = "" } !/Project-Id-Version/ { sub(/\nmsgstr.*/, ""); gsub(/\n#[^\n]*/, ""); sub(/^#[^\n]*\n/, ""); print }')
    [ -z "$lacking" ] || fail "$language.po has no translation (or a fuzzy one) of:"$'\n'"$lacking"
  else
    fail "$language.po cannot be brought up to date with the template"
  fi
  rm -f "$merged"
  statistics=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "$language.po does not compile: $statistics"
  case $statistics in
    *fuzzy*|*untranslated*) fail "$language.po: $statistics" ;;
  esac
  # Traditional Chinese is shown in code page 950 (Big5): a character it cannot hold would show as ?.
  case $language in
    zh_TW|zh_HK)
      msgconv --to-code=CP950 "$po" -o /dev/null 2>/dev/null ||
        fail "$language.po holds characters that code page 950 cannot: $(msgconv --to-code=CP950 "$po" -o /dev/null 2>&1 | head -3)" ;;
  esac
done
exit $failed
