; The Windows installer of the service tool (NSIS). scripts/windows.sh runs it as
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder of the zip> -DLISTS=<its file lists> -DOUTFILE=<setup.exe> installer.nsi
; Per user, without administrator rights: the programs go to %LOCALAPPDATA%\Programs, the
; Start-menu entry, the .qxcfg association and the uninstall entry to the user's own registry.
; The uninstaller removes what it installed and nothing else: the user's backups, captures,
; traces and settings (in %LOCALAPPDATA%\vortana-morvex and the registry) stay.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define NAME "Vortana Morvex"
!define EXE "Vortana_Morvex.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VortanaMorvex"
!define FILE_TYPE "VortanaMorvex.qxcfg"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${STAGE}\vortana_morvex.ico"
UninstallIcon "${STAGE}\vortana_morvex.ico"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The files of the portable zip, listed by scripts/windows.sh (nsis_lists) in LISTS, so that
; the uninstaller removes exactly these.

Section "Install"
    SetOutPath "$INSTDIR"
    !include "${LISTS}\install-dirs.nsh"
    !include "${LISTS}\install-files.nsh"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\vortana_morvex.ico" 0

    ; Parameter files (.qxcfg) open with the tool.
    WriteRegStr HKCU "Software\Classes\.qxcfg" "" "${FILE_TYPE}"
    WriteRegStr HKCU "Software\Classes\${FILE_TYPE}" "" "${NAME} parameter file"
    WriteRegStr HKCU "Software\Classes\${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\vortana_morvex.ico"
    WriteRegStr HKCU "Software\Classes\${FILE_TYPE}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vortana Morvex"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vortana_morvex.ico"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    !include "${LISTS}\uninstall-files.nsh"
    !include "${LISTS}\uninstall-dirs.nsh"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR" ; only when empty: anything the user put there stays

    Delete "$SMPROGRAMS\${NAME}.lnk"
    ReadRegStr $0 HKCU "Software\Classes\.qxcfg" ""
    StrCmp $0 "${FILE_TYPE}" 0 +2
        DeleteRegKey HKCU "Software\Classes\.qxcfg"
    DeleteRegKey HKCU "Software\Classes\${FILE_TYPE}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
