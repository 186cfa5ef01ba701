#include "platform/print/page_breaks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

// How far after a heading its picture or table may begin and still belong to it (a line of
// text about a graph, then the graph).
constexpr int kContentReach = 3;

bool isHeading(const QTextBlock& block) {
    return block.blockFormat().headingLevel() > 0;
}

bool holdsPicture(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) return true;
    return false;
}

bool inTable(const QTextBlock& block) {
    return QTextCursor(block).currentTable() != nullptr;
}

// What the heading introduces: the first picture or table close after it, else the next block.
QTextBlock contentOf(const QTextBlock& heading) {
    const QTextBlock next = heading.next();
    QTextBlock block = next;
    for (int i = 0; i < kContentReach && block.isValid() && !isHeading(block);
         ++i, block = block.next()) {
        if (holdsPicture(block) || inTable(block)) return block;
    }
    return next;
}

// The page of the block's first line (lines are never split across pages).
int pageOf(const QTextDocument& document, const QTextBlock& block) {
    const QRectF rect = document.documentLayout()->blockBoundingRect(block);
    qreal top = rect.top();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
        top += layout->lineAt(0).rect().bottom();
    return static_cast<int>(std::floor(top / document.pageSize().height()));
}

bool breaksBefore(const QTextBlock& block) {
    return (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
}

} // namespace

int KeepHeadingsWithWhatFollows(QTextDocument* document) {
    if (!document || document->pageSize().height() <= 0) return 0;
    int moved = 0;
    // Each move lays the rest out anew, so the search starts again; each heading moves once.
    for (bool again = true; again;) {
        again = false;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (!isHeading(block) || breaksBefore(block)) continue;
            const QTextBlock content = contentOf(block);
            if (!content.isValid() || pageOf(*document, content) == pageOf(*document, block))
                continue;
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
            ++moved;
            again = true;
            break;
        }
    }
    return moved;
}
