#include "platform/ui/control_tab.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace ui {

namespace {

// A page that is never narrower than its fields: the window makes room for it instead of
// scrolling it sideways. Only a window too short for it scrolls it, downwards.
class PageScroll : public QScrollArea {
public:
    QSize minimumSizeHint() const override {
        const QSize base = QScrollArea::minimumSizeHint();
        if (!widget()) return base;
        const int width = widget()->minimumSizeHint().width() +
                          verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        return {std::max(base.width(), width), base.height()};
    }
};

} // namespace

TabControl::TabControl(const ControlDef& def, int panel)
    : Control(def, panel), m_tabs(new QTabWidget) {
    // Every page's tab is shown whole: the tab bar is as wide as all of them together.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->tabBar()->setExpanding(false);
    setWidgets(m_tabs, m_tabs);
}

int TabControl::getIntAttribute(int attribute, int* value) const {
    if (attribute != ATTR_NUM_ITEMS) return Control::getIntAttribute(attribute, value);
    *value = pageCount();
    return UIE_NO_ERROR;
}

int TabControl::textCount(TextSlot slot) const {
    return slot == TextSlot::TabLabel ? pageCount() : 0;
}

bool TabControl::text(TextSlot slot, int index, QString* out) const {
    if (slot != TextSlot::TabLabel || !validIndex(index)) return false;
    // The page window keeps the label unescaped as its title.
    const auto* scroll = static_cast<QScrollArea*>(m_tabs->widget(index));
    *out = scroll->widget()->windowTitle();
    return true;
}

bool TabControl::setText(TextSlot slot, int index, const QString& text) {
    if (slot != TextSlot::TabLabel || !validIndex(index)) return false;
    static_cast<QScrollArea*>(m_tabs->widget(index))->widget()->setWindowTitle(text);
    return true;
}

void TabControl::addPage(int pageHandle, QWidget* pageWindow) {
    // A page larger than its tab scrolls instead of being squeezed.
    auto* scroll = new PageScroll;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(pageWindow);
    m_tabs->addTab(scroll, literalText(pageWindow->windowTitle()));
    m_pages.push_back(pageHandle);
    connect(pageWindow, &QWidget::windowTitleChanged, this, [this, scroll](const QString& title) {
        const int at = m_tabs->indexOf(scroll);
        if (at >= 0) m_tabs->setTabText(at, literalText(title));
    });
}

int TabControl::pageHandle(int index) const {
    return validIndex(index) ? m_pages[index] : 0;
}

int TabControl::setActivePage(int index) {
    if (!validIndex(index)) return UIE_BAD_INDEX;
    m_tabs->setCurrentIndex(index);
    return UIE_NO_ERROR;
}

int TabControl::activePage() const {
    return m_tabs->currentIndex();
}

int TabControl::setPageDimmed(int index, bool dimmed) {
    if (!validIndex(index)) return UIE_BAD_INDEX;
    m_tabs->setTabEnabled(index, !dimmed);
    return UIE_NO_ERROR;
}

int TabControl::pageDimmed(int index, bool* dimmed) const {
    if (!validIndex(index)) return UIE_BAD_INDEX;
    *dimmed = !m_tabs->isTabEnabled(index);
    return UIE_NO_ERROR;
}

} // namespace ui
