#!/usr/bin/env bash
# Makes the translations' template: make-pot.sh OUTPUT.pot SOURCE_DIR FILE_LIST [VERSION]
# FILE_LIST names the files to read, one a line, relative to SOURCE_DIR: C++ sources (texts marked
# with Tr, AnsiTr or TrNoop), the desktop entry template (.desktop.in) and the AppStream template
# (.metainfo.xml.in). The build runs it over every source; the catalogue test runs it too.
set -euo pipefail
output=$1 source_dir=$2 file_list=$3 version=${4:-}
# The keywords say which argument is the English text; qt-format makes msgfmt --check compare
# the %1 ... %9 placeholders of each translation with the English ones. The messages about a
# missing bug address are left out: the project has none yet.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
xgettext --from-code=UTF-8 --qt --add-comments=TRANSLATORS: --sort-by-file \
  --package-name=Tiltwriter ${version:+--package-version="$version"} --msgid-bugs-address= \
  --keyword=Tr --keyword=AnsiTr --keyword=TrNoop \
  --flag=Tr:1:qt-format --flag=AnsiTr:1:qt-format --flag=TrNoop:1:qt-format \
  --directory="$source_dir" --files-from="$file_list" --output="$output" 2>"$errors" || status=$?
# The four lines of the warning that no bug address is given go; everything else is shown.
sed '/warning: The option --msgid-bugs-address was not specified/,+3d' "$errors" >&2
exit $status
