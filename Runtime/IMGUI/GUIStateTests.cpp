/*
 * Checks two rules of the GUI states: how deeply events may nest on the display stack, and how a
 * state swaps its own event record for one a script supplies. Each test creates the states first
 * and destroys them last.
 */
#include <gtest/gtest.h>
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Tests/Support/LogSink.h"

namespace GUIStateTests
{
    TEST(GUIState, TheDisplayStackHoldsAHundredAndTwentyEightNestedEvents)
    {
        CreateGUIStates();
        EXPECT_EQ(0, CurrentEventDisplay());
        for (int32_t i = 0; i < kGUIDisplayStackDepth; ++i)
            ASSERT_TRUE(PushEventDisplay(i % kGUIDisplayCount));
        // The last push had i at the depth minus one, so the top display is that value modulo the
        // display count.
        EXPECT_EQ((kGUIDisplayStackDepth - 1) % kGUIDisplayCount, CurrentEventDisplay());
        {
            LogCapture log;
            EXPECT_FALSE(PushEventDisplay(1));
            log.ExpectMessage("GUI event skipped: more than 128 GUI events are nested", kLogTypeError);
        }
        for (int32_t i = 0; i < kGUIDisplayStackDepth; ++i)
            PopEventDisplay();
        EXPECT_EQ(0, CurrentEventDisplay());
        DestroyGUIStates();
    }

    TEST(GUIState, AScriptRecordReplacesTheStatesOwnOnce)
    {
        CreateGUIStates();
        DisplayGUIState& state = GetGUIState(3);
        EXPECT_TRUE(state.ownsEvent);
        EXPECT_EQ(3, state.currentEvent->displayIndex);
        EXPECT_EQ(kEventIgnore, state.currentEvent->type);
        InputEventRecord master(3);
        SetCurrentEvent(state, &master);
        // The second call finds a record the state does not own and must leave it in place.
        SetCurrentEvent(state, &master);
        EXPECT_FALSE(state.ownsEvent);
        EXPECT_EQ(&master, state.currentEvent);
        // The states never free the script's record.
        DestroyGUIStates();
    }
}
