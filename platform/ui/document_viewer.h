// The desktop's default viewer for documents and web addresses, replaceable for tests.
#pragma once

#include <QUrl>

#include <functional>

namespace ui {

// Receives the address to open and answers whether it opened.
using DocumentViewer = std::function<bool(const QUrl&)>;

// Hands the address to the installed viewer, else to the desktop (QDesktopServices).
bool openInViewer(const QUrl& url);
// Installs a viewer in place of the desktop's; an empty one restores the desktop's.
void setDocumentViewer(DocumentViewer viewer);

} // namespace ui
