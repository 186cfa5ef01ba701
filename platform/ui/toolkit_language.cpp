#include "platform/ui/toolkit_language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTabBar>
#include <QToolButton>
#include <QTranslator>

namespace {

QTranslator* g_catalogue = nullptr; // installed while German is in force

// Qt names a tab bar's scroll buttons once, when the bar is made; name them again in the language
// now in force, so a screen reader does not announce them in the other one.
void renameTabScrollButtons() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* bar = qobject_cast<QTabBar*>(widget);
        if (!bar) continue;
        const auto buttons = bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        if (buttons.size() < 2) continue;
        buttons[0]->setAccessibleName(QTabBar::tr("Scroll Left"));
        buttons[1]->setAccessibleName(QTabBar::tr("Scroll Right"));
    }
}

int installCatalogue(bool english) {
    if (g_catalogue) {
        QCoreApplication::removeTranslator(g_catalogue);
        delete g_catalogue;
        g_catalogue = nullptr;
    }
    if (english) return 0;
    auto* catalogue = new QTranslator;
    if (!catalogue->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return -1;
    }
    QCoreApplication::installTranslator(catalogue);
    g_catalogue = catalogue;
    return 0;
}

} // namespace

int SetToolkitLanguage(int english) {
    if (!QCoreApplication::instance()) return -1;
    const int result = installCatalogue(english != 0);
    renameTabScrollButtons();
    return result;
}
