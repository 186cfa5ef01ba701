// HTML laid out on A4 pages and written as a PDF with Qt's own writer, without widgets.
#pragma once

#include "platform/files/user_file_writer.h"

#include <QString>

// Renders html (images referenced relative to baseDir) into a PDF in memory, headings kept with
// what follows, letting events run between its steps; then writes it with the user-file writer.
FileWriteResult WriteHtmlPdf(const QString& html, const QString& baseDir, const QString& pdfPath,
                             const QString& title);
