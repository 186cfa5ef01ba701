// Page breaks of a document laid out on pages: a heading never stands at the foot of a page
// with what it introduces on the next.
#pragma once

class QTextDocument;

// For every heading whose content (the next block, or the first picture or table within the
// next few blocks) begins on a later page, starts the heading on a new page. The document must
// have its page size set. Returns the number of headings moved.
int KeepHeadingsWithWhatFollows(QTextDocument* document);
