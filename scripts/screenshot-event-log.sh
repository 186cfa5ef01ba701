#!/usr/bin/env bash
# Takes the screenshot of the event log for the README, from the real tool linked to drive-sim.
#
#   scripts/screenshot-event-log.sh [BUILD_DIR]
#
# Writes docs/event-log.png. The windows are drawn on Qt's offscreen platform; a small helper
# library, preloaded into the tool, turns the connect switch on, enables the drive, runs a step
# test, unlinks and links again, then opens the event log from the menu and grabs it.
set -euo pipefail

# shellcheck source=scripts/lib/shot-session.sh
. "$(dirname "$0")/lib/shot-session.sh"
shot_paths "${1:-}"
shot_need_programs Vortana_Morvex drive-sim
shot_need_commands g++ pkg-config

shot_helper morvex_events_shot <<'EOF'
#include "shot_helper.h"

#include <QAbstractButton>
#include <QAction>

namespace {

QWidget* eventLog() {
    return shot::topLevel(
        [](QWidget* w) { return w->windowTitle() == QStringLiteral("Ereignisprotokoll"); });
}

void click(const QString& name) {
    if (QWidget* main = shot::mainWindow())
        for (QAbstractButton* button : main->findChildren<QAbstractButton*>())
            if (button->accessibleName() == name) button->click();
}

void grabAndQuit() {
    QWidget* log = eventLog();
    if (log) log->grab().save(qEnvironmentVariable("MORVEX_SHOT_EVENTS"));
    QCoreApplication::exit(log ? 0 : 3);
}

void openLog() {
    for (QAction* action : shot::mainWindow()->findChildren<QAction*>())
        if (action->text().startsWith(QStringLiteral("Ereignisprotokoll"))) action->trigger();
    QTimer::singleShot(300, [] {
        if (QWidget* log = eventLog()) log->resize(1000, 420);
    });
    QTimer::singleShot(1500, grabAndQuit);
}

} // namespace

void shot::withMainWindow(QWidget*) {
    click(QStringLiteral("Verbindung"));
    QTimer::singleShot(1500, [] { click(QStringLiteral("Antrieb freigeben")); });
    QTimer::singleShot(3000, [] { click(QStringLiteral("Sprungtest starten")); });
    QTimer::singleShot(6000, [] { click(QStringLiteral("Verbindung")); });
    QTimer::singleShot(7000, [] { click(QStringLiteral("Verbindung")); });
    QTimer::singleShot(9000, openLog);
}
EOF

shot_work
shot_drive_sim
mkdir -p "$root/docs"
shot_own_home
shot_run "$work/tool.log" screenshot MORVEX_SHOT_EVENTS="$root/docs/event-log.png"
echo "$root/docs/event-log.png"
