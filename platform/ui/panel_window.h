// The widget of a panel: an optional menu bar above a grid of controls. Its close box does not
// close it; it asks the panel's callback (EVENT_CLOSE), which decides.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QGridLayout;
class QMenuBar;
namespace ui {
class NoteLine;
}
class QStatusBar;
class QVBoxLayout;

namespace ui {

class PanelWindow : public QWidget {
public:
    PanelWindow(int handle, bool isPage, QWidget* parent = nullptr);
    ~PanelWindow() override;

    int handle() const { return m_handle; }
    QGridLayout* grid() const { return m_grid; }
    // Shows bar above the grid; the window takes it over.
    void setMenuBar(QMenuBar* bar);
    // A line of text below the grid that tells without asking; empty text clears it. It has
    // the window's width to itself, above the status bar (whose fields stay beside nothing);
    // both are made on first use. It goes away by itself after timeoutMs (0: stays).
    void showStatus(const QString& text, int timeoutMs);
    QString statusText() const;
    // The status bar below the note line, made if there is none.
    QStatusBar* statusBar();
    // The smallest size the window allows, never less than its controls need: a window's own
    // minimum would otherwise let the grid squeeze buttons and lists below their texts.
    void setMinimumFloor(QSize floor);
    std::function<void()> onCloseRequest;
    // Called by the destructor, however the window goes (the registry forgets its handle).
    std::function<void()> onDestroyed;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyMinimum();

    int m_handle;
    QSize m_floor;
    QVBoxLayout* m_layout;
    QGridLayout* m_grid;
    NoteLine* m_note = nullptr;
    QStatusBar* m_status = nullptr;
};

} // namespace ui
