#!/usr/bin/env bash
# The Windows download as a user gets it: the zip file's contents, executables that need nothing
# but Windows' own DLLs, and the installer run under Wine in the tests' prefix: its files, its
# Start-menu entry, its entry among the installed programs, and an uninstall that leaves nothing.
#     download_test.sh <build> <zip> <setup.exe> <with window program: 0|1>
set -euo pipefail
build=$1 zip=$2 setup=$3 window_program=$4
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../../scripts/wine-run.sh"
objdump=x86_64-w64-mingw32-objdump
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/tiltwriter-download.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The zip file: exactly these files, at its top.
expected="LICENSE.txt README.txt tiltwriter-render.exe"
# (In the order of their names in lower case: "tiltwriter-render.exe" before "tiltwriter.exe".)
[ "$window_program" = 1 ] && expected="LICENSE.txt README.txt tiltwriter-render.exe Tiltwriter.exe"
listed=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist(), key=str.lower)))' "$zip")
[ "$listed" = "$expected" ] || fail "the zip file holds '$listed', not '$expected'"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work/zip"
grep -q "MIT License" "$work/zip/LICENSE.txt" || fail "LICENSE.txt does not hold the MIT licence"
grep -q $'\r$' "$work/zip/README.txt" || fail "README.txt has no Windows line ends"
grep -q "Start menu" "$work/zip/README.txt" || fail "README.txt does not say how to start the program"

# Each executable: 64-bit Windows, and linked against nothing but the system's own DLLs.
system_dlls='^(KERNEL32|USER32|GDI32|msvcrt|ole32|OLEAUT32|SHELL32|ADVAPI32|COMCTL32|COMDLG32|windowscodecs|UxTheme|OLEACC|UIAutomationCore|dwmapi|SHLWAPI|VERSION|IMM32|WINMM|bcrypt|api-ms-win-[a-z0-9-]+)\.dll$'
# DLL names are the same in any case, as Windows takes them.
shopt -s nocasematch
for exe in "$work"/zip/*.exe; do
  name=$(basename "$exe")
  $objdump -f "$exe" | grep -q 'file format pei-x86-64' || fail "$name is not a 64-bit Windows executable"
  while read -r dll; do
    [[ "$dll" =~ $system_dlls ]] || fail "$name needs $dll, which a plain Windows does not have"
  done < <($objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done

# The installer, silently, as a user without administrator rights.
"$run" --prefix "$build/wine" "$setup" /S || fail "the installer ended with status $?"
drive="$build/wine/drive/drive_c"
folder=$(find "$drive/users" -path '*/AppData/Local/Programs/Tiltwriter' -type d | head -1)
if [ -z "$folder" ]; then
  fail "the installer made no folder under %LOCALAPPDATA%\\Programs"
else
  for f in $expected Uninstall.exe; do
    [ -f "$folder/$f" ] || fail "the installed folder has no $f"
  done
  cmp -s "$folder/tiltwriter-render.exe" "$work/zip/tiltwriter-render.exe" ||
    fail "the installed tiltwriter-render.exe differs from the zip file's"
  # The installed program runs.
  "$run" --prefix "$build/wine" "$folder/tiltwriter-render.exe" --version | grep -q "^tiltwriter-render " ||
    fail "the installed tiltwriter-render.exe does not run"
fi
shortcut=$(find "$drive/users" -path '*/Start Menu/Programs/Tiltwriter.lnk' | head -1)
if [ "$window_program" = 1 ] && [ -z "$shortcut" ]; then fail "no Start-menu entry"; fi
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tiltwriter'
"$run" --prefix "$build/wine" reg query "$key" /v DisplayName 2>/dev/null | grep -q "Tiltwriter" ||
  fail "the installed programs do not list Tiltwriter"
"$run" --prefix "$build/wine" reg query "$key" /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe' ||
  fail "the entry of the installed programs names no uninstaller"

# The uninstaller runs from a copy of itself and returns at once: wait for it to finish.
if [ -n "$folder" ] && [ -f "$folder/Uninstall.exe" ]; then
  "$run" --prefix "$build/wine" "$folder/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
  for _ in $(seq 150); do
    [ -d "$folder" ] || break
    sleep 0.2
  done
  [ -d "$folder" ] && fail "the uninstall left $(ls -A "$folder" | tr '\n' ' ')in the installed folder"
  [ -n "$(find "$drive/users" -path '*/Start Menu/Programs/Tiltwriter.lnk')" ] && fail "the uninstall left the Start-menu entry"
  if "$run" --prefix "$build/wine" reg query "$key" >/dev/null 2>&1; then fail "the uninstall left the entry of the installed programs"; fi
fi

[ $failures -eq 0 ] && echo "The Windows download: zip file, installer and uninstaller as expected"
exit $((failures > 0))
