// Feeds arbitrary bytes to the window definition file loader as a layout file: every panel and
// menu bar of a document that passes the checks is loaded and built into widgets, as the tool
// does, then discarded again.
#include "platform/ui/layout_reader.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

int AnyControl(int, int, int, void*, int, int) {
    return 0;
}
int AnyPanel(int, int, void*, int, int) {
    return 0;
}
void AnyMenu(int, int, void*, int) {}

std::string g_path;

// LoadPanel and LoadMenuBar read a file by name, so each input goes through one.
bool writeInput(const uint8_t* data, size_t size) {
    QFile file(QString::fromStdString(g_path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
           static_cast<qint64>(size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fuzzer's own options are not for the toolkit.
    char* programOnly[] = {(*argv)[0], nullptr};
    if (InitUserInterface(1, programOnly) != UIE_NO_ERROR) return 1;
    // Every callback name resolves, so a document that passes the checks is built.
    CallbackLookup lookup;
    lookup.control = [](const std::string&) { return &AnyControl; };
    lookup.panel = [](const std::string&) { return &AnyPanel; };
    lookup.menu = [](const std::string&) { return &AnyMenu; };
    SetCallbackLookup(lookup);
    g_path =
        QDir::temp()
            .filePath(
                QStringLiteral("layout_loader_fuzz_%1.uir").arg(QCoreApplication::applicationPid()))
            .toStdString();
    std::atexit([] { QFile::remove(QString::fromStdString(g_path)); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeInput(data, size)) return 0;
    const char* path = g_path.c_str();
    // The resources to ask for; a refused document still goes through the loader once.
    const ui::LayoutResult layout = ui::parseLayout(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (layout.error != UIE_NO_ERROR) {
        LoadPanel(0, path, 1);
        return 0;
    }
    int firstPanel = 0;
    for (const ui::PanelDef& panel : layout.document.panels) {
        const int handle = LoadPanel(0, path, panel.resource);
        if (handle > 0 && firstPanel == 0) firstPanel = handle;
    }
    if (firstPanel > 0) {
        for (const ui::MenuBarDef& bar : layout.document.menuBars)
            LoadMenuBar(firstPanel, path, bar.resource);
    }
    DiscardAllPanels();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
