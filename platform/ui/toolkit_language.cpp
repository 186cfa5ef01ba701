#include "platform/ui/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QTranslator* g_catalogue = nullptr; // installed while German is in force

} // namespace

int SetToolkitLanguage(int english) {
    if (!QCoreApplication::instance()) return -1;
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
