#!/usr/bin/env bash
# Takes the manual's screenshots from the real tool linked to drive-sim, in German and English.
#
#   scripts/screenshot-manual.sh [BUILD_DIR]
#
# Writes docs/manual/img/NAME-LANG.png and, beside each, NAME-LANG.outline: how the window was
# opened and the names of its controls and tabs in order. A test (test_app_manual) opens each window the
# same way and compares its outline with the live window, so a window that changed fails the
# suite until its screenshot is made again with this script.
#
# The windows drawn, one line each: NAME, then how to open it: "tab N" (the main window on
# parameter page N) or "menu ITEM" (the menu item of the main window with the constant name
# ITEM in Vortana_Morvex.uir). A new window is one more line here.
shots=(
    "main-page-1 tab 1"
    "main-page-2 tab 2"
    "main-page-3 tab 3"
    "main-page-4 tab 4"
    "main-page-5 tab 5"
    "main-page-6 tab 6"
    "backups menu BACKUPS"
    "compare menu COMPARE"
    "traffic-monitor menu MONITOR"
    "find-drive menu FIND_DRIVE"
    "trend menu OPEN"
    "event-log menu EVENT_LOG"
)
set -euo pipefail

# shellcheck source=scripts/lib/shot-session.sh
. "$(dirname "$0")/lib/shot-session.sh"
shot_paths "${1:-}"
shot_need_programs Vortana_Morvex drive-sim
shot_need_commands g++ pkg-config

# The helper, preloaded into the tool: switches the language, links the drive, then opens each
# window of MORVEX_SHOT_PLAN in turn, grabs it and writes its outline (tests/support/window_outline.h).
shot_helper morvex_manual_shot "$root/tests/support/window_outline.h" <<'CPP'
#include "shot_helper.h"
#include "window_outline.h"

#include <QAction>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

struct Shot {
    QString name, how, arg;
};

QList<Shot> plan;
int next = 0;
QWidget* mainWin = nullptr;

void trigger(const QString& item) {
    for (QAction* action : mainWin->findChildren<QAction*>())
        if (action->objectName() == item) action->trigger();
}

QWidget* newestOtherWindow(const QWidgetList& before) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainWin && w->isVisible() && w->isWindow() && !before.contains(w)) return w;
    return nullptr;
}

bool save(QWidget* window, const Shot& shot) {
    const QString base = qEnvironmentVariable("MORVEX_SHOT_DIR") + QLatin1Char('/') + shot.name +
                         QLatin1Char('-') + qEnvironmentVariable("MORVEX_SHOT_LANG");
    QSaveFile text(base + QStringLiteral(".outline"));
    if (!text.open(QIODevice::WriteOnly)) return false;
    QStringList lines{QStringLiteral("open ") + shot.how + QLatin1Char(' ') + shot.arg};
    lines << WindowOutline(window);
    text.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return window->grab().save(base + QStringLiteral(".png")) && text.commit();
}

void takeNext();

void shoot(QWidget* window, const Shot& shot, bool closeAfter) {
    if (!window || !save(window, shot)) {
        QCoreApplication::exit(3);
        return;
    }
    if (closeAfter) window->close();
    ++next;
    QTimer::singleShot(300, takeNext);
}

void takeNext() {
    if (next >= plan.size()) {
        QCoreApplication::exit(0);
        return;
    }
    const Shot shot = plan.at(next);
    if (shot.how == QLatin1String("tab")) {
        mainWin->findChild<QTabWidget*>()->setCurrentIndex(shot.arg.toInt() - 1);
        QTimer::singleShot(400, [shot] { shoot(mainWin, shot, false); });
        return;
    }
    const QWidgetList before = QApplication::topLevelWidgets();
    trigger(shot.arg);
    QTimer::singleShot(1500, [shot, before] { shoot(newestOtherWindow(before), shot, true); });
}

void connectDrive() {
    for (QAbstractButton* button : mainWin->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QStringLiteral("Verbindung") ||
            button->accessibleName() == QStringLiteral("Connection"))
            button->click();
    QTimer::singleShot(3000, takeNext); // a few status polls fill the live values
}

} // namespace

void shot::withMainWindow(QWidget* main) {
    mainWin = main;
    for (const QString& line : qEnvironmentVariable("MORVEX_SHOT_PLAN").split(QLatin1Char(';'))) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 3) plan.append({parts[0], parts[1], parts[2]});
    }
    if (qEnvironmentVariable("MORVEX_SHOT_LANG") == QLatin1String("en")) trigger("ENGLISH");
    mainWin->resize(1280, 800);
    QTimer::singleShot(300, connectDrive);
}
CPP

shot_work
shot_drive_sim

out=$root/docs/manual/img
mkdir -p "$out"
plan=$(IFS=';'; echo "${shots[*]}")
# The tool keeps its settings in a home of its own, so the user's remembered window stays as it is.
shot_own_home
for lang in de en; do
    shot_run "$work/tool-$lang.log" "screenshots ($lang)" \
        MORVEX_SHOT_PLAN="$plan" MORVEX_SHOT_LANG="$lang" MORVEX_SHOT_DIR="$out"
done
ls "$out"/*.png
