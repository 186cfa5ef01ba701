/*
 * Opens addresses through one replaceable, process-wide viewer function; while that function is
 * empty, as it is at first, the desktop opens them instead.
 */
#include "platform/ui/document_viewer.h"

#include <QDesktopServices>

#include <utility>

namespace ui {

namespace {

DocumentViewer& installedViewer() {
    static DocumentViewer viewer;
    return viewer;
}

} // namespace

bool openInViewer(const QUrl& url) {
    const DocumentViewer& viewer = installedViewer();
    return viewer ? viewer(url) : QDesktopServices::openUrl(url);
}

void setDocumentViewer(DocumentViewer viewer) {
    installedViewer() = std::move(viewer);
}

} // namespace ui
