// The application object, the event loop and the desktop's default viewer.
#include "platform/ui/ui_desktop.h"
#include "platform/ui/ui_runtime.h"

#include "platform/events/event_wait.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/app_identity.h"
#include "platform/ui/document_viewer.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/ui_registry.h"

#include <QApplication>
#include <QStyleFactory>
#include <QUrl>
#include <string>
#include <vector>

namespace {

// QApplication keeps references to argc and argv for its whole life.
int g_argc = 0;
std::vector<std::string> g_arguments;
std::vector<char*> g_argv;
int g_quitCode = 0;

// Without any display, creating the application would abort the process; report it instead.
bool displayAvailable() {
#if defined(Q_OS_LINUX)
    for (const std::string& argument : g_arguments) {
        if (argument == "-platform") return true;
    }
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

void keepArguments(int argc, char** argv) {
    g_arguments.clear();
    for (int i = 0; argv && i < argc; ++i)
        g_arguments.emplace_back(argv[i] ? argv[i] : "");
    if (g_arguments.empty()) g_arguments.emplace_back("Vortana_Morvex");
    g_argv.clear();
    for (std::string& argument : g_arguments)
        g_argv.push_back(argument.data());
    g_argv.push_back(nullptr);
    g_argc = static_cast<int>(g_arguments.size());
}

} // namespace

int InitUserInterface(int argc, char** argv) {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return UIE_NOT_INITIALIZED;
        ApplyAppIdentity();
        return UIE_NO_ERROR;
    }
    keepArguments(argc, argv);
    if (!displayAvailable()) return UIE_NOT_INITIALIZED;
    // Never deleted: windows and timers of the layer may live until the process ends.
    new QApplication(g_argc, g_argv.data());
    QApplication::setQuitOnLastWindowClosed(false); // only QuitUserInterface ends the loop
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(style);
    }
    ui::installAccessibility();
    ApplyAppIdentity();
    return UIE_NO_ERROR;
}

int RunUserInterface() {
    if (!QCoreApplication::instance()) return UIE_NOT_INITIALIZED;
    int code = g_quitCode;
    if (!QuitRequested()) code = QCoreApplication::exec();
    ClearQuitRequest();
    g_quitCode = 0;
    return code;
}

void QuitUserInterface(int code) {
    // Remembered for a RunUserInterface that has not started yet; ends a running one and
    // every wait in progress.
    RequestQuit();
    g_quitCode = code;
    QCoreApplication::exit(code);
}

int OpenDocumentInDefaultViewer(const char* address, int /*displayMode*/) {
    if (!address || !*address) return UIE_FILE_NOT_FOUND;
    const QUrl url = QUrl::fromUserInput(QString::fromUtf8(address));
    return url.isValid() && ui::openInViewer(url) ? UIE_NO_ERROR : UIE_FILE_NOT_FOUND;
}

int OpenFileInDefaultViewer(const char* path) {
    if (!path || !*path) return UIE_FILE_NOT_FOUND;
    // A local path as it stands: '#', '?' or spaces in a folder name are part of the name.
    const QUrl url = QUrl::fromLocalFile(QString::fromUtf8(path));
    return ui::openInViewer(url) ? UIE_NO_ERROR : UIE_FILE_NOT_FOUND;
}

int GetActivePanel() {
    const QWidget* active = QApplication::activeWindow();
    if (!active) return 0;
    for (int handle : ui::panelHandles()) {
        const ui::PanelRecord* record = ui::findPanel(handle);
        if (record && !record->isPage && record->window.data() == active) return handle;
    }
    return 0;
}
