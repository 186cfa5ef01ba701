// A window's outline: the names of its controls and tabs in the order the window holds them (a
// control moved to another group or page moves in the list), as the screenshot script records
// them beside each picture of the manual and a test compares them with the live window. Sizes
// are left out: a window's size hint follows the values it shows (linked or not, the port's
// name), so it would differ from run to run. Header only: the script's helper, preloaded into
// the tool, compiles it too.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

// Controls a technician reads or operates, by their accessible name (the label); texts that
// show values (messages, notes, status fields) change while the tool runs and are left out.
inline bool OutlinedControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// A line per control ("Class name") and per tab ("tab text"), in the order the window made them.
inline QStringList WindowOutline(const QWidget* window) {
    QStringList lines;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                lines << QStringLiteral("tab ") + tabs->tabText(i);
            continue;
        }
        if (!OutlinedControl(w) || w->accessibleName().isEmpty()) continue;
        lines << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                     w->accessibleName().simplified();
    }
    return lines;
}
