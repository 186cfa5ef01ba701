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

# shellcheck source=scripts/lib/shot-session.sh
. "$(dirname "$0")/lib/shot-session.sh"
shot_paths "${1:-}"
shot_need_programs Vortana_Morvex drive-sim
shot_need_commands g++ pkg-config

shot_helper morvex_diag_shot <<'EOF'
#include "shot_helper.h"

#include <QAbstractButton>
#include <QAction>
#include <QStatusBar>

#include <algorithm>

namespace {

QWidget* monitorWindow() {
    return shot::topLevel(
        [](QWidget* w) { return w->windowTitle() == QStringLiteral("Datenverkehr"); });
}

void grabAndQuit() {
    QWidget* main = shot::mainWindow();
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
    QWidget* main = shot::mainWindow();
    for (QAction* action : main->findChildren<QAction*>())
        if (action->text().startsWith(QStringLiteral("Datenverkehr"))) action->trigger();
    QTimer::singleShot(300, [] {
        if (QWidget* monitor = monitorWindow()) monitor->resize(1260, 700);
    });
    QTimer::singleShot(2500, grabAndQuit);
}

} // namespace

void shot::withMainWindow(QWidget* main) {
    main->resize(1280, 820);
    for (QAbstractButton* button : main->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QStringLiteral("Verbindung")) button->click();
    QTimer::singleShot(3000, openMonitor);
}
EOF

shot_work
shot_drive_sim
mkdir -p "$root/docs"
shot_run "$work/tool.log" screenshots \
    MORVEX_SHOT_MONITOR="$root/docs/traffic-monitor.png" \
    MORVEX_SHOT_STATUS="$root/docs/status-bar.png"
echo "$root/docs/traffic-monitor.png"
echo "$root/docs/status-bar.png"
