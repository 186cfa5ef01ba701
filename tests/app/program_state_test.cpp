// The program-state reset reaches the state of the modules beside the program-wide variables:
// the operation tags and the self-healing link's report start again from nothing.
#include "app/program_state.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/link_healer.h"
#include "platform/serial/serial_port.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "support/main_window_fixture.h"

#include <gtest/gtest.h>

namespace {

using ProgramStateTest = MainWindowTest;

TEST_F(ProgramStateTest, AResetForgetsTheOperationTagsAndTurnsTheHealingOff) {
    ASSERT_EQ(StartLinkDiagnostics(""), 0);
    {
        const OperationScope outer(OperationKind::Connect);
        const OperationScope inner(OperationKind::Refresh);
        EXPECT_EQ(OperationRuns, 2u);
        ResetProgramState();
        EXPECT_EQ(CurrentOperation.kind, OperationKind::None);
        EXPECT_EQ(OperationRuns, 0u);
    }
    EXPECT_FALSE(LinkHealing());
    EXPECT_EQ(LastRelink().relinks, 0);
    StopLinkDiagnostics();
}

TEST_F(ProgramStateTest, AResetClosesTheOpenPortBeforeItForgetsIt) {
    ASSERT_EQ(connectDrive(), 0);
    const int port = ComPort;
    ASSERT_TRUE(ComIsOpen(port));
    ResetProgramState();
    EXPECT_EQ(ComOpen, 0);
    EXPECT_FALSE(ComIsOpen(port)) << "the port stays held by nobody's link";
}

} // namespace
