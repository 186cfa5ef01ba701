// Page breaks of documents: a heading is never left at the foot of a page while the picture or
// table it introduces starts on the next.
#include "platform/ui/document_pages.h"
#include "support/ui_app.h"
#include "ui_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <cmath>

namespace {

constexpr double kPageWidth = 400.0;
constexpr double kPageHeight = 300.0;

int PageOf(const QTextDocument& document, const QTextBlock& block) {
    const QRectF rect = document.documentLayout()->blockBoundingRect(block);
    const double bottom = rect.top() + block.layout()->lineAt(0).rect().bottom();
    return static_cast<int>(std::floor(bottom / kPageHeight));
}

QTextBlock FindBlock(const QTextDocument& document, const QString& text) {
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text)) return b;
    return {};
}

// filler lines of text, then a heading, a line about the picture and the picture; or a table.
void Fill(QTextDocument* document, int filler, bool table) {
    document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plot.png")),
                          QImage(200, 120, QImage::Format_RGB32));
    QString html;
    for (int i = 0; i < filler; ++i)
        html += QStringLiteral("<p>Line %1</p>").arg(i);
    html += QStringLiteral("<h2>Heading</h2>");
    html += table ? QStringLiteral("<table border=\"1\"><tr><td>Cell</td></tr></table>")
                  : QStringLiteral("<p>Taken at 10:00</p><p><img src=\"plot.png\"></p>");
    html += QStringLiteral("<p>End</p>");
    document->setHtml(html);
    document->setPageSize(QSizeF(kPageWidth, kPageHeight));
}

TEST(DocumentPagesTest, HeadingsMoveToThePageOfWhatTheyIntroduce) {
    EnsureUserInterface();
    for (bool table : {false, true}) {
        int separated = 0; // layouts where the heading would have stood alone
        for (int filler = 0; filler < 30; ++filler) {
            SCOPED_TRACE(filler);
            QTextDocument document;
            Fill(&document, filler, table);
            const QTextBlock heading = FindBlock(document, QStringLiteral("Heading"));
            const QTextBlock content = table ? FindBlock(document, QStringLiteral("Cell"))
                                             : FindBlock(document, QStringLiteral("\uFFFC"));
            ASSERT_TRUE(heading.isValid() && content.isValid());
            const bool apart = PageOf(document, heading) != PageOf(document, content);
            separated += apart ? 1 : 0;
            EXPECT_EQ(KeepHeadingsWithWhatFollows(&document), apart ? 1 : 0);
            EXPECT_EQ(PageOf(document, heading), PageOf(document, content));
            EXPECT_EQ(KeepHeadingsWithWhatFollows(&document), 0); // once is enough
        }
        EXPECT_GT(separated, 0) << "no layout put the heading and its content apart";
    }
}

} // namespace
