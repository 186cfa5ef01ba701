// The port selector with a long device path: the open list shows it whole and the tooltip names
// the chosen port whole, while the closed selector keeps its width.
#include "app/port_selector.h"
#include "app/vortana_morvex.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/window_handles.h"
#include "support/listed_ports.h"
#include "support/main_window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>

namespace {

class PortSelectorTest : public MainWindowTest {
protected:
    void TearDown() override {
        UnlistPort(kLongPath);
        MainWindowTest::TearDown();
    }
    const std::string kLongPath = "/run/vortana-test/serial/by-id/"
                                  "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-cabinet-left";
};

TEST_F(PortSelectorTest, ALongDevicePathIsReadWholeInTheListAndTheTooltip) {
    const int number = ListPort(kLongPath);
    ASSERT_GT(number, 0);
    FillPortSelector();
    ASSERT_EQ(SetCtrlVal(PanelHandle, PANEL_COMPORT, number), 0);
    auto* combo = qobject_cast<QComboBox*>(GetCtrlWidget(PanelHandle, PANEL_COMPORT));
    ASSERT_NE(combo, nullptr);
    QWidget* window = GetPanelWidget(PanelHandle);
    window->show();
    QApplication::processEvents();
    const QString label = combo->currentText();
    ASSERT_TRUE(label.contains(QString::fromStdString(kLongPath))) << label.toStdString();
    EXPECT_EQ(combo->itemData(combo->currentIndex(), Qt::ToolTipRole).toString(), label);
    const int textWidth = combo->fontMetrics().horizontalAdvance(label);
    EXPECT_LT(combo->width(), textWidth) << "the closed selector does not widen the window";

    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), combo->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(combo, &help);
    EXPECT_TRUE(QToolTip::text().contains(label)) << QToolTip::text().toStdString();
    QToolTip::hideText();

    combo->showPopup(); // fills the list anew, as when the user opens it
    QApplication::processEvents();
    EXPECT_GE(combo->view()->width(), textWidth) << "the open list shows the path whole";
    combo->hidePopup();
    window->hide();
}

} // namespace
