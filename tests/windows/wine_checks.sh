#!/usr/bin/env bash
# The Windows build under Wine (wine64 on a virtual X display, a throw-away Wine prefix), against
# drive-sim on a pseudo-terminal mapped as the prefix's port COM5:
#   0. the serial layer's Windows reads and writes, without Qt (serial_read_check.cpp, built
#      here with mingw-w64);
#   1. Vortana_Morvex.exe --self-check exits 0 and finds its files beside itself;
#   2. morvex.exe identify, read and write through COM5; drive-sim's request log is byte-exact
#      with the one of the Linux morvex for the same commands, and so is the parameter file;
#   3. the window opens in German and in English (screenshots: docs/windows-main-de.png,
#      docs/windows-main-en.png, taken when MORVEX_WINE_SCREENSHOTS=1); linking to the drive and
#      one parameter edit through the window (xdotool) reach drive-sim;
#   4. the installer installs per user and the uninstaller removes it, leaving the backups.
#
#   tests/windows/wine_checks.sh [STAGE_DIR]
#   tests/windows/wine_checks.sh --serial-only     check 0 alone (needs no Windows build)
#
# STAGE_DIR is the folder of the portable zip (default build-windows/stage); the installer is
# taken from build-windows/dist/. drive-sim and the Linux morvex come from MORVEX_LINUX_BUILD
# (default build/). Exits 77 (CTest: skipped) with the reason when there is no Windows build,
# no Wine or no Xvfb; 0 when every check passed; 1 otherwise.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
serial_only=0
[ "${1:-}" = --serial-only ] && { serial_only=1; shift; }
stage=${1:-$root/build-windows/stage}
linux=${MORVEX_LINUX_BUILD:-$root/build}
mingw=x86_64-w64-mingw32-g++-posix
skip() { echo "SKIPPED: $*"; exit 77; }

[ "$serial_only" = 1 ] || { [ -f "$stage/Vortana_Morvex.exe" ] && [ -f "$stage/morvex.exe" ]; } ||
    skip "no Windows build in $stage (scripts/windows.sh makes one; it builds Qt for Windows first)"
command -v wine >/dev/null || skip "Wine is not installed (apt-get install wine wine64)"
command -v xvfb-run >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
command -v "$mingw" >/dev/null || skip "no mingw-w64 compiler (apt-get install g++-mingw-w64-x86-64-posix)"
[ -x "$linux/drive-sim" ] && [ -x "$linux/morvex" ] || skip "no Linux drive-sim and morvex in $linux"

if [ -z "${MORVEX_WINE_INNER:-}" ]; then
    args=("$stage")
    [ "$serial_only" = 1 ] && args=(--serial-only "$stage")
    exec env MORVEX_WINE_INNER=1 xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$0" "${args[@]}"
fi

work=$(mktemp -d /tmp/morvex-wine.XXXXXX)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No menu entries or file types of the prefix on the host; no Mono or Gecko downloads.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
    wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Runs a condition until it holds, up to $1 seconds.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq 1 $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

echo "Wine prefix $WINEPREFIX"
# One Wine server for the whole run, its talk in a file of its own (else it lands in the output
# of whichever program started it).
mkdir -p "$WINEPREFIX"
wineserver -p >"$work/wineserver.out" 2>&1
wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
user_dir=$(cd "$WINEPREFIX/drive_c/users" && ls -d */ | grep -v Public | head -n1)
local_app_data=$WINEPREFIX/drive_c/users/${user_dir%/}/AppData/Local

# drive-sim with its request log; its link is the prefix's COM5 (Wine also wants the port in
# the registry, else it replaces the link at its next start).
start_sim() { # $1: request log, then drive-sim's own options
    local log=$1
    shift
    "$linux/drive-sim" --link "$work/drive" --request-log "$log" "$@" >"$work/sim.out" 2>&1 &
    sim_pid=$!
    wait_for 10 test -e "$work/drive" || { echo "drive-sim did not start: $(cat "$work/sim.out")"; exit 1; }
}
stop_sim() {
    kill "$sim_pid" && wait "$sim_pid"
    sim_pid=""
}
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$work/drive" /f >/dev/null 2>&1
ln -sfn "$work/drive" "$WINEPREFIX/dosdevices/com5"
# Wine lists the serial ports it finds when its services start: started again, they see COM5.
wineserver -k
wineserver -w
wineserver -p >>"$work/wineserver.out" 2>&1

# 0. The serial layer's own Windows code, on its own.
if "$mingw" -std=c++20 -O1 -I"$root" "$root/tests/windows/serial_read_check.cpp" \
    "$root/platform/serial/serial_port_win.cpp" -static -o "$work/serial_read_check.exe" \
    >"$work/mingw.out" 2>&1; then
    start_sim "$work/requests-serial.log"
    if timeout 120 wine "$work/serial_read_check.exe" COM5 >"$work/serial.out" 2>&1; then
        pass "the serial layer's reads and writes on Windows"
    else
        fail "the serial layer's reads and writes on Windows:"
    fi
    sed 's/^/    /' "$work/serial.out"
    stop_sim
    echo "    drive-sim's request log:"
    sed 's/^/        /' "$work/requests-serial.log"
else
    fail "serial_read_check.cpp does not build: $(cat "$work/mingw.out")"
fi
if [ "$serial_only" = 1 ]; then
    [ "$failures" -eq 0 ] && exit 0
    exit 1
fi

app='C:\morvex'
app_dir=$WINEPREFIX/drive_c/morvex
cp -a "$stage" "$app_dir"

# 1. The self-check.
if out=$(cd "$app_dir" && timeout 120 wine "$app\\Vortana_Morvex.exe" --self-check 2>&1); then
    if grep -q 'layout: C:[/\\]morvex[/\\]Vortana_Morvex.uir' <<<"$out"; then
        pass "self-check (files found beside the program)"
    else
        fail "self-check found its files elsewhere: $out"
    fi
else
    fail "self-check: $out"
fi

# 2. morvex.exe against drive-sim through COM5, and the Linux morvex for the same commands.
run_commands() { # $1: morvex command, $2: port, $3: folder for the parameter file, $4: its form there
    local tool=$1 port=$2 files=$3 file=$4
    $tool identify --port "$port" &&
        $tool read --port "$port" "$file" &&
        $tool write --port "$port" "$file"
}
mkdir -p "$work/linux" "$app_dir/files"
# The write sends back what the read got, live values included: held at their start values,
# both runs get the same answers.
start_sim "$work/requests-windows.log" --live-values held
(cd "$app_dir" && timeout 180 wine "$app\\morvex.exe" ports) >"$work/ports.txt" 2>&1
if run_commands "timeout 120 wine $app\\morvex.exe" COM5 "$app_dir/files" \
    'C:\morvex\files\drive.qxcfg' >"$work/windows.out" 2>&1; then
    pass "morvex.exe identify, read, write through COM5"
else
    fail "morvex.exe through COM5: $(cat "$work/windows.out")"
fi
stop_sim
start_sim "$work/requests-linux.log" --live-values held
# (its backup goes to a home of its own, not to the user's)
HOME=$work/linux-home XDG_DATA_HOME=$work/linux-home/data XDG_CONFIG_HOME=$work/linux-home/config \
    run_commands "$linux/morvex" "$work/drive" "$work/linux" "$work/linux/drive.qxcfg" \
    >"$work/linux.out" 2>&1 || fail "the Linux morvex: $(cat "$work/linux.out")"
stop_sim
if [ -s "$work/requests-windows.log" ] &&
    cmp -s "$work/requests-windows.log" "$work/requests-linux.log"; then
    pass "drive-sim's request log is byte-exact with Linux ($(wc -l <"$work/requests-linux.log") requests)"
else
    fail "request logs differ"
    diff "$work/requests-windows.log" "$work/requests-linux.log" | head -n 20
fi
if cmp -s "$app_dir/files/drive.qxcfg" "$work/linux/drive.qxcfg"; then # (binary)
    pass "the parameter file read on Windows equals Linux's"
else
    fail "the parameter files differ"
fi
[ -d "$local_app_data/vortana-morvex/backups" ] &&
    pass "the write's backup is in %LOCALAPPDATA%\\vortana-morvex\\backups" ||
    fail "no backup in $local_app_data/vortana-morvex/backups"
cp "$work/requests-windows.log" "${MORVEX_WINE_REQUEST_LOG:-/dev/null}" 2>/dev/null
if tr -d '\r' <"$work/ports.txt" | grep -qE '^ *[0-9]+ +COM5( |$)'; then # (Windows line ends)
    pass "morvex.exe ports lists the port by its Windows name (COM5)"
else
    fail "morvex.exe ports does not list COM5"
fi
echo "morvex.exe ports:"
sed 's/^/    /' "$work/ports.txt"
echo "drive-sim's request log (Windows):"
sed 's/^/    /' "$work/requests-windows.log"

# 3. The window, started on COM5: linked with the keyboard (the connect switch is the third
# control in the tab order, after port and baud rate), one parameter edited with the mouse
# (input filter 10 -> 12 ms: a single-register write), shown in German as it opens, then in
# English through the language menu. drive-sim's request log shows what reached the drive.
shots=$work
[ "${MORVEX_WINE_SCREENSHOTS:-0}" = 1 ] && shots=$root/docs
# Where the input filter's field is in the 1280x800 window under Wine 8's fonts.
filter_x=${MORVEX_WINE_FILTER_X:-445}
filter_y=${MORVEX_WINE_FILTER_Y:-280}
start_sim "$work/requests-window.log"
(cd "$app_dir" && wine "$app\\Vortana_Morvex.exe" --port COM5 >"$work/window.out" 2>&1) &
window_pid=$!
window=""
# Wine names the window's X class after the program.
find_window() { window=$(xdotool search --onlyvisible --class 'vortana_morvex' 2>/dev/null | tail -n1); [ -n "$window" ]; }
if wait_for 120 find_window; then
    xdotool windowmove "$window" 0 0 windowsize "$window" 1280 800
    sleep 3 # let it lay out and paint
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowactivate "$window" 2>/dev/null
    xdotool key Tab Tab space
    sleep 5 # the connect reads the parameter block, then the status poll runs
    xdotool mousemove --window "$window" "$filter_x" "$filter_y" click --repeat 3 1
    sleep 0.5
    xdotool type --delay 100 12
    xdotool key Return
    sleep 3
    import -window root "$shots/windows-main-de.png" && pass "window in German: $shots/windows-main-de.png"
    # The language menu is the first of the menu bar, English its first entry.
    xdotool mousemove --window "$window" 30 10 click 1
    sleep 1
    xdotool key Down Return
    sleep 3
    import -window root "$shots/windows-main-en.png" && pass "window in English: $shots/windows-main-en.png"
    xdotool windowclose "$window" 2>/dev/null || xdotool key --window "$window" alt+F4
else
    fail "the window did not show within 120 s: $(cat "$work/window.out")"
fi
wait_for 30 bash -c "! kill -0 $window_pid 2>/dev/null" || kill "$window_pid" 2>/dev/null
stop_sim
# The connect's identification, and the edit as one write of register 0x16 (the input filter).
if grep -qx '01 03 00 00 00 02 C4 0B' "$work/requests-window.log"; then
    pass "linked through the window (drive-sim answered the identification)"
else
    fail "the window's connect did not reach drive-sim"
fi
if grep -qx '01 06 00 16 00 0C 68 0B' "$work/requests-window.log"; then
    pass "the parameter edit reached drive-sim (input filter written as 12)"
else
    fail "the parameter edit did not reach drive-sim"
fi
echo "drive-sim's request log of the window (repeated status polls left out):"
uniq "$work/requests-window.log" | sed 's/^/    /'

# 4. The installer: per user, Start-menu entry, file type, uninstaller that leaves the backups.
setup=$(ls "$root"/build-windows/dist/*-setup.exe 2>/dev/null | head -n1)
if [ -z "$setup" ]; then
    fail "no installer in build-windows/dist"
else
    installed="$local_app_data/Programs/Vortana Morvex"
    timeout 120 wine "$setup" /S
    wait_for 60 test -f "$installed/Uninstall.exe"
    if [ -f "$installed/Vortana_Morvex.exe" ] && [ -f "$installed/platforms/qwindows.dll" ] &&
        find "$WINEPREFIX/drive_c/users" -name 'Vortana Morvex.lnk' | grep -q . &&
        wine reg query 'HKCU\Software\Classes\.qxcfg' >/dev/null 2>&1; then
        pass "installed per user with Start-menu entry and .qxcfg association"
    else
        fail "the installation is incomplete"
    fi
    (cd "$installed" && timeout 120 wine "$installed/Vortana_Morvex.exe" --self-check >/dev/null 2>&1) &&
        pass "the installed program's self-check" || fail "the installed program's self-check"
    timeout 120 wine "$installed/Uninstall.exe" /S
    wait_for 60 test ! -e "$installed"
    if [ ! -e "$installed" ] && [ -d "$local_app_data/vortana-morvex/backups" ] &&
        ! find "$WINEPREFIX/drive_c/users" -name 'Vortana Morvex.lnk' | grep -q . &&
        ! wine reg query 'HKCU\Software\Classes\.qxcfg' >/dev/null 2>&1; then
        pass "uninstalled; the backups stay"
    else
        fail "the uninstallation left the program or removed the backups"
    fi
fi

echo
[ "$failures" -eq 0 ] && { echo "all Wine checks passed"; exit 0; }
echo "$failures Wine check(s) failed"
exit 1
