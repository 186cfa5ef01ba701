#include "support/ui_app.h"

#include "platform/ui/ui_runtime.h"

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform says so whenever a window is raised or resized; that is noise here.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (g_defaultHandler) g_defaultHandler(type, context, text);
}

// What the tool remembers between runs goes to a folder of this test program's own, so test
// programs running side by side (and the user's own settings) never see each other's.
void isolateUserSettings() {
    static QTemporaryDir config;
    if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
}

int startUserInterface() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    isolateUserSettings();
    g_defaultHandler = qInstallMessageHandler(quietOffscreenNotes);
    static char name[] = "morvex-tests";
    static char* argv[] = {name, nullptr};
    return InitUserInterface(1, argv);
}

} // namespace

void EnsureUserInterface() {
    static const int status = startUserInterface();
    ASSERT_EQ(status, 0) << "InitUserInterface failed";
}
