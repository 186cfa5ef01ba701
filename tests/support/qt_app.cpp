/*
 * Builds the process's one QCoreApplication on demand, with static arguments because Qt keeps
 * references to them.
 */
#include "support/qt_app.h"

#include <QCoreApplication>

void EnsureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "morvex-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
