#!/usr/bin/env bash
# Takes the screenshot of the event log for the README, from the real tool linked to drive-sim.
#
#   scripts/screenshot-event-log.sh [BUILD_DIR]
#
# Writes docs/event-log.png. The windows are drawn on Qt's offscreen platform; a small helper
# library, preloaded into the tool, turns the connect switch on, enables the drive, runs a step
# test, unlinks and links again, then opens the event log from the menu and grabs it.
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
helper=$helper_dir/libmorvex_events_shot.so
if [ ! -f "$helper" ] || [ "$0" -nt "$helper" ]; then
    mkdir -p "$helper_dir"
    cat >"$helper_dir/morvex_events_shot.cpp" <<'EOF'
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

QWidget* topLevel(bool (*fits)(QWidget*)) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && fits(w)) return w;
    return nullptr;
}

QWidget* mainWindow() {
    return topLevel([](QWidget* w) { return w->findChild<QTabWidget*>() != nullptr; });
}

QWidget* eventLog() {
    return topLevel(
        [](QWidget* w) { return w->windowTitle() == QStringLiteral("Ereignisprotokoll"); });
}

void click(const QString& name) {
    if (QWidget* main = mainWindow())
        for (QAbstractButton* button : main->findChildren<QAbstractButton*>())
            if (button->accessibleName() == name) button->click();
}

void grabAndQuit() {
    QWidget* log = eventLog();
    if (log) log->grab().save(qEnvironmentVariable("MORVEX_SHOT_EVENTS"));
    QCoreApplication::exit(log ? 0 : 3);
}

void openLog() {
    for (QAction* action : mainWindow()->findChildren<QAction*>())
        if (action->text().startsWith(QStringLiteral("Ereignisprotokoll"))) action->trigger();
    QTimer::singleShot(300, [] {
        if (QWidget* log = eventLog()) log->resize(1000, 420);
    });
    QTimer::singleShot(1500, grabAndQuit);
}

void connectDrive(int attempt) {
    QWidget* main = mainWindow();
    if (!main) {
        if (attempt < 400) QTimer::singleShot(25, [attempt] { connectDrive(attempt + 1); });
        return;
    }
    click(QStringLiteral("Verbindung"));
    QTimer::singleShot(1500, [] { click(QStringLiteral("Antrieb freigeben")); });
    QTimer::singleShot(3000, [] { click(QStringLiteral("Sprungtest starten")); });
    QTimer::singleShot(6000, [] { click(QStringLiteral("Verbindung")); });
    QTimer::singleShot(7000, [] { click(QStringLiteral("Verbindung")); });
    QTimer::singleShot(9000, openLog);
}

void start() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { connectDrive(0); },
                              Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
EOF
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -fPIC -shared -o "$helper.tmp" "$helper_dir/morvex_events_shot.cpp" \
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
# A home of its own: the tool's session folder, backups and settings stay out of the user's.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    VORTANA_MORVEX_PORTS="$work/drive" QT_QPA_PLATFORM=offscreen LD_PRELOAD="$helper" \
    MORVEX_SHOT_EVENTS="$root/docs/event-log.png" \
    ./Vortana_Morvex >"$work/tool.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "screenshot failed; the tool said:" >&2
    cat "$work/tool.log" >&2
    exit "$status"
fi
echo "$root/docs/event-log.png"
