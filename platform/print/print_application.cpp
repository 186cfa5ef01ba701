#include "platform/print/print_application.h"

#include <QGuiApplication>

std::unique_ptr<QCoreApplication> MakePrintApplication(int& argc, char** argv) {
#ifndef Q_OS_WIN
    // Without a display the platform must not look for one; Windows draws without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
#endif
    return std::make_unique<QGuiApplication>(argc, argv);
}
