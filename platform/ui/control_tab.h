// The tab control: its pages are panels of their own; a page's title is its tab label.
#pragma once

#include "platform/ui/control.h"

#include <vector>

class QTabWidget;

namespace ui {

class TabControl : public Control {
public:
    TabControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_TAB; }
    int getIntAttribute(int attribute, int* value) const override;
    int textCount(TextSlot slot) const override;
    bool text(TextSlot slot, int index, QString* out) const override;
    bool setText(TextSlot slot, int index, const QString& text) override;

    // Adds a page showing pageWindow (a panel window); its title becomes the tab label.
    void addPage(int pageHandle, QWidget* pageWindow);
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // The page's panel handle, or 0 for a bad index.
    int pageHandle(int index) const;
    int setActivePage(int index);
    int activePage() const;
    // A dimmed page's tab and contents cannot be used.
    int setPageDimmed(int index, bool dimmed);
    int pageDimmed(int index, bool* dimmed) const;

protected:
    bool hasLabel() const override { return false; }

private:
    bool validIndex(int index) const { return index >= 0 && index < pageCount(); }

    QTabWidget* m_tabs;
    std::vector<int> m_pages;
};

} // namespace ui
