#!/usr/bin/env bash
# Takes the screenshots of the link diagnostics for the README: the traffic monitor and the
# link statistics at the foot of the main window, from the real tool linked to drive-sim.
#
#   scripts/screenshot-diagnostics.sh [BUILD_DIR]
#
# Writes docs/traffic-monitor.png and docs/status-bar.png. The windows are drawn on Qt's
# offscreen platform; a small helper library, preloaded into the tool, turns the connect switch
# on, opens the monitor from the menu after a few seconds of status polls and grabs both windows.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
build=$(cd "$build" && pwd)
for program in Vortana_Morvex drive-sim; do
    [ -x "$build/$program" ] || { echo "no executable $build/$program: build it first" >&2; exit 1; }
done
for cmd in g++ pkg-config; do
    command -v "$cmd" >/dev/null || { echo "$cmd missing: run scripts/install-deps.sh" >&2; exit 1; }
done

helper_dir=$build/screenshot-helper
helper=$helper_dir/libmorvex_diag_shot.so
if [ ! -f "$helper" ] || [ "$0" -nt "$helper" ]; then
    mkdir -p "$helper_dir"
    cat >"$helper_dir/morvex_diag_shot.cpp" <<'EOF'
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

QWidget* topLevel(bool (*fits)(QWidget*)) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && fits(w)) return w;
    return nullptr;
}

QWidget* mainWindow() {
    return topLevel([](QWidget* w) { return w->findChild<QTabWidget*>() != nullptr; });
}

QWidget* monitorWindow() {
    return topLevel([](QWidget* w) { return w->windowTitle() == QStringLiteral("Datenverkehr"); });
}

void grabAndQuit() {
    QWidget* main = mainWindow();
    QWidget* monitor = monitorWindow();
    if (monitor) monitor->grab().save(qEnvironmentVariable("MORVEX_SHOT_MONITOR"));
    if (main) {
        if (auto* bar = main->findChild<QStatusBar*>()) {
            const int top = std::max(0, bar->mapTo(main, QPoint(0, 0)).y() - 150);
            main->grab(QRect(0, top, main->width(), main->height() - top))
                .save(qEnvironmentVariable("MORVEX_SHOT_STATUS"));
        }
    }
    QCoreApplication::exit(monitor && main ? 0 : 3);
}

void openMonitor() {
    QWidget* main = mainWindow();
    for (QAction* action : main->findChildren<QAction*>())
        if (action->text().startsWith(QStringLiteral("Datenverkehr"))) action->trigger();
    QTimer::singleShot(300, [] {
        if (QWidget* monitor = monitorWindow()) monitor->resize(1260, 700);
    });
    QTimer::singleShot(2500, grabAndQuit);
}

void connectDrive(int attempt) {
    QWidget* main = mainWindow();
    if (!main) {
        if (attempt < 400) QTimer::singleShot(25, [attempt] { connectDrive(attempt + 1); });
        return;
    }
    main->resize(1280, 820);
    for (QAbstractButton* button : main->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QStringLiteral("Verbindung")) button->click();
    QTimer::singleShot(3000, openMonitor);
}

void start() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { connectDrive(0); },
                              Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
EOF
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -fPIC -shared -o "$helper.tmp" "$helper_dir/morvex_diag_shot.cpp" \
        $(pkg-config --cflags --libs Qt6Widgets)
    mv "$helper.tmp" "$helper"
fi

work=$(mktemp -d)
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$build/drive-sim" --link "$work/drive" >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 1 100); do [ -e "$work/drive" ] && break; sleep 0.05; done
[ -e "$work/drive" ] || { echo "drive-sim did not start" >&2; exit 1; }

mkdir -p "$root/docs"
cd "$build"
status=0
VORTANA_MORVEX_PORTS="$work/drive" QT_QPA_PLATFORM=offscreen LD_PRELOAD="$helper" \
    MORVEX_SHOT_MONITOR="$root/docs/traffic-monitor.png" \
    MORVEX_SHOT_STATUS="$root/docs/status-bar.png" \
    ./Vortana_Morvex >"$work/tool.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "screenshots failed; the tool said:" >&2
    cat "$work/tool.log" >&2
    exit "$status"
fi
echo "$root/docs/traffic-monitor.png"
echo "$root/docs/status-bar.png"
