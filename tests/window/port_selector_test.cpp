// The port selector with a long device path: the open list shows it whole and the tooltip names
// the chosen port whole.
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>

namespace {

// TEST_F uses the fixture's class name as the suite name, so this empty class gives the tests a
// name of their own.
class PortSelectorTest : public MainWindowTest {};

const std::string kLongPort =
    "COM7  /dev/serial/by-path/pci-0000:00:14.0-usb-0:2.4.1:1.0-port0  USB-Serial Controller D";

TEST_F(PortSelectorTest, ALongDevicePathIsReadWholeInTheListAndTheTooltip) {
    // 77 is the value stored with the entry; the next call selects the entry by that value, not by
    // position.
    ASSERT_EQ(InsertListItem(PanelHandle, PANEL_COMPORT, -1, kLongPort.c_str(), 77), 0);
    SetCtrlVal(PanelHandle, PANEL_COMPORT, 77);
    auto* combo = qobject_cast<QComboBox*>(GetCtrlWidget(PanelHandle, PANEL_COMPORT));
    ASSERT_NE(combo, nullptr);
    QWidget* window = GetPanelWidget(PanelHandle);
    window->show();
    // Layout runs through events, so the width checked below is only real once they are processed.
    QApplication::processEvents();
    const int index = combo->currentIndex();
    EXPECT_EQ(combo->itemData(index, Qt::ToolTipRole).toString().toStdString(), kLongPort);
    const int textWidth = combo->fontMetrics().horizontalAdvance(QString::fromStdString(kLongPort));
    EXPECT_LT(combo->width(), textWidth) << "the closed selector does not widen the window";

    combo->showPopup();
    QApplication::processEvents();
    EXPECT_GE(combo->view()->width(), textWidth) << "the open list shows the path whole";
    combo->hidePopup();

    // Sent by hand, this event asks for the tooltip without a mouse pointer or the usual delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), combo->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(combo, &help);
    EXPECT_NE(QToolTip::text().toStdString().find(kLongPort), std::string::npos)
        << QToolTip::text().toStdString();
    // The tooltip belongs to the whole application and could stay up for later tests.
    QToolTip::hideText();
    window->hide();
}

} // namespace
