// The program-state reset reaches the state of the modules beside the program-wide variables:
// the operation tags and the self-healing link's report start again from nothing.
#include "app/program_state.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/link_healer.h"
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

} // namespace
