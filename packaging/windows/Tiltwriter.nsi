; The Windows installer of Tiltwriter, made by makensis (Debian's nsis) from the staged files:
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder> -DOUTFILE=<installer.exe> -DICON=<MAINICON.ico> [-DWINDOW_PROGRAM] Tiltwriter.nsi
; It installs for the current user alone, without administrator rights, adds a Start-menu entry
; and an uninstaller that Settings > Apps lists. A 64-bit installer, as the program is: it runs
; wherever the program does, and a Wine without 32-bit support runs it too.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

Name "Tiltwriter"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Tiltwriter"
InstallDirRegKey HKCU "Software\Tiltwriter" "InstallDir"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Tiltwriter"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Tiltwriter ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "Tiltwriter's authors, MIT licence"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tiltwriter"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tiltwriter"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
!ifdef WINDOW_PROGRAM
  File "${STAGE}\Tiltwriter.exe"
!endif
  File "${STAGE}\tiltwriter-render.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
!ifdef WINDOW_PROGRAM
  CreateShortcut "$SMPROGRAMS\Tiltwriter.lnk" "$INSTDIR\Tiltwriter.exe" "" "$INSTDIR\Tiltwriter.exe" 0
!endif
  WriteRegStr HKCU "Software\Tiltwriter" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tiltwriter"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tiltwriter's authors"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
!ifdef WINDOW_PROGRAM
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tiltwriter.exe"
!endif
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tiltwriter.lnk"
  Delete "$INSTDIR\Tiltwriter.exe"
  Delete "$INSTDIR\tiltwriter-render.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Tiltwriter"
SectionEnd
