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

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
build=$(cd "$build" && pwd)
for program in Vortana_Morvex drive-sim; do
    [ -x "$build/$program" ] || { echo "no executable $build/$program: build it first" >&2; exit 1; }
done
for cmd in g++ pkg-config; do
    command -v "$cmd" >/dev/null || { echo "$cmd missing: run scripts/install-deps.sh" >&2; exit 1; }
done

# The helper, preloaded into the tool: switches the language, links the drive, then opens each
# window of MORVEX_SHOT_PLAN in turn, grabs it and writes its outline (tests/support/window_outline.h).
helper_dir=$build/screenshot-helper
helper=$helper_dir/libmorvex_manual_shot.so
outline=$root/tests/support/window_outline.h
if [ ! -f "$helper" ] || [ "$0" -nt "$helper" ] || [ "$outline" -nt "$helper" ]; then
    mkdir -p "$helper_dir"
    cat >"$helper_dir/morvex_manual_shot.cpp" <<'CPP'
#include "window_outline.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

struct Shot {
    QString name, how, arg;
};

QList<Shot> plan;
int next = 0;
QWidget* mainWin = nullptr;

QWidget* findMain() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<QTabWidget*>()) return w;
    return nullptr;
}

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

void start(int attempt) {
    mainWin = findMain();
    if (!mainWin) {
        if (attempt < 400) QTimer::singleShot(25, [attempt] { start(attempt + 1); });
        return;
    }
    for (const QString& line : qEnvironmentVariable("MORVEX_SHOT_PLAN").split(QLatin1Char(';'))) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 3) plan.append({parts[0], parts[1], parts[2]});
    }
    if (qEnvironmentVariable("MORVEX_SHOT_LANG") == QLatin1String("en")) trigger("ENGLISH");
    mainWin->resize(1280, 800);
    QTimer::singleShot(300, connectDrive);
}

void startLater() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { start(0); },
                              Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startLater)
CPP
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -fPIC -shared -I"$root/tests/support" -o "$helper.tmp" \
        "$helper_dir/morvex_manual_shot.cpp" $(pkg-config --cflags --libs Qt6Widgets)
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

out=$root/docs/manual/img
mkdir -p "$out"
plan=$(IFS=';'; echo "${shots[*]}")
# The tool keeps its settings in a home of its own, so the user's remembered window stays as it is.
mkdir -p "$work/home"
cd "$build"
for lang in de en; do
    status=0
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
        VORTANA_MORVEX_PORTS="$work/drive" QT_QPA_PLATFORM=offscreen LD_PRELOAD="$helper" \
        MORVEX_SHOT_PLAN="$plan" MORVEX_SHOT_LANG="$lang" MORVEX_SHOT_DIR="$out" \
        ./Vortana_Morvex >"$work/tool-$lang.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "screenshots ($lang) failed; the tool said:" >&2
        cat "$work/tool-$lang.log" >&2
        exit "$status"
    fi
done
ls "$out"/*.png
