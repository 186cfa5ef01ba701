# shellcheck shell=bash
# What the screenshot scripts share, sourced after their `set -euo pipefail`: the build folder
# and what must be installed, the small helper library preloaded into the tool, a work folder
# that goes away at the end, drive-sim on a pseudo-terminal and a run of the real tool against it.

shot_lib=${BASH_SOURCE[0]}

# shot_paths [BUILD_DIR]: sets root (the project) and build (absolute; default root/build).
shot_paths() {
    root=$(cd "$(dirname "$shot_lib")/../.." && pwd)
    build=${1:-$root/build}
    build=$(cd "$build" && pwd)
}

# shot_need_programs PROGRAM...: each must be built in $build.
shot_need_programs() {
    local program
    for program in "$@"; do
        [ -x "$build/$program" ] || { echo "no executable $build/$program: build it first" >&2; exit 1; }
    done
}

# shot_need_commands COMMAND...: each must be installed.
shot_need_commands() {
    local cmd
    for cmd in "$@"; do
        command -v "$cmd" >/dev/null || { echo "$cmd missing: run scripts/install-deps.sh" >&2; exit 1; }
    done
}

# shot_helper NAME [HEADER...] <SOURCE: makes the helper library $build/screenshot-helper/libNAME.so
# from the C++ on standard input and sets helper to its path. The source includes
# "shot_helper.h" (below) and may include the HEADERs by name. It is made again when the calling
# script, this file or a HEADER is newer than the library.
shot_helper() {
    local name=$1
    shift
    local dir=$build/screenshot-helper
    helper=$dir/lib$name.so
    local stale=0 file includes=()
    for file in "$0" "$shot_lib" "$@"; do
        if [ "$file" -nt "$helper" ]; then stale=1; fi
    done
    [ "$stale" -eq 1 ] || return 0
    for file in "$@"; do
        includes+=("-I$(dirname "$file")")
    done
    mkdir -p "$dir"
    cat >"$dir/$name.cpp"
    cat >"$dir/shot_helper.h" <<'CPP'
// What the screenshot helpers share. A helper defines shot::withMainWindow: what it does once
// the tool's main window shows.
#pragma once

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace shot {

void withMainWindow(QWidget* main);

// The first visible top-level window that fits, or nullptr.
inline QWidget* topLevel(bool (*fits)(QWidget*)) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && fits(w)) return w;
    return nullptr;
}

// The main window: the top-level window with the tab control.
inline QWidget* mainWindow() {
    return topLevel([](QWidget* w) { return w->findChild<QTabWidget*>() != nullptr; });
}

// Looks for the main window every 25 ms, for 10 s at the most.
inline void waitForMainWindow(int attempt) {
    if (QWidget* main = mainWindow()) {
        withMainWindow(main);
        return;
    }
    if (attempt < 400) QTimer::singleShot(25, [attempt] { waitForMainWindow(attempt + 1); });
}

} // namespace shot

// Runs while the application object is being made: a queued call waits for the event loop.
static void startShot() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { shot::waitForMainWindow(0); },
                              Qt::QueuedConnection);
}

Q_COREAPP_STARTUP_FUNCTION(startShot)
CPP
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -fPIC -shared -I"$dir" "${includes[@]}" -o "$helper.tmp" "$dir/$name.cpp" \
        $(pkg-config --cflags --libs Qt6Widgets)
    mv "$helper.tmp" "$helper"
}

# shot_work: makes the work folder, work, removed at the end with drive-sim stopped.
shot_work() {
    work=$(mktemp -d)
    sim_pid=""
    trap shot_cleanup EXIT
}

shot_cleanup() {
    if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}

# shot_drive_sim: starts drive-sim, linked at $work/drive, and waits until the link is there.
shot_drive_sim() {
    "$build/drive-sim" --link "$work/drive" >"$work/sim.out" &
    sim_pid=$!
    for _ in $(seq 1 100); do [ -e "$work/drive" ] && break; sleep 0.05; done
    [ -e "$work/drive" ] || { echo "drive-sim did not start" >&2; exit 1; }
}

# shot_own_home: the runs of shot_run that follow keep the tool's session folder, backups and
# settings in a home of its own, out of the user's.
shot_home=()
shot_own_home() {
    mkdir -p "$work/home"
    shot_home=(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
        XDG_DATA_HOME="$work/home/.local/share")
}

# shot_run LOG WHAT [NAME=VALUE...]: runs the tool from $build on Qt's offscreen platform with
# the helper preloaded and drive-sim's link as its port, the NAMEs set, its output in LOG. When
# it fails: "WHAT failed", its output, and the script ends with its exit status.
shot_run() {
    local log=$1 what=$2 status=0
    shift 2
    cd "$build" || exit
    env "${shot_home[@]}" VORTANA_MORVEX_PORTS="$work/drive" QT_QPA_PLATFORM=offscreen \
        LD_PRELOAD="$helper" "$@" ./Vortana_Morvex >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$what failed; the tool said:" >&2
        cat "$log" >&2
        exit "$status"
    fi
}
