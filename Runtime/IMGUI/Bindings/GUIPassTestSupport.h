#pragma once
// Test support for script GUI controls: a fixture inside a GUI pass of
// display 0 with the pointer over its GUI and a current script event, and
// the test's internal-call doubles, made once the module's calls exist.
#include <optional>
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Scripts/Engine/IMGUI/Event.h"

template<class Doubles>
class InsideGUIPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        IMGUIModuleInitialize();
        TarvoEngine::Event::set_current(New<TarvoEngine::Event>());
        GetCurrentGUIState().onGUIDepth = 1;
        GetCurrentGUIState().clip.mouseInside = true;
        m_Doubles.emplace();
    }
    void TearDown() override
    {
        m_Doubles.reset();
        IMGUIModuleCleanup();
    }

    // The current event becomes one of the type at the point.
    static void At(TarvoEngine::EventType type, float x, float y)
    {
        const Ref<TarvoEngine::Event> event = TarvoEngine::Event::get_current();
        event->set_type(type);
        reinterpret_cast<InputEventRecord*>(event->m_Ptr)->mousePosition = Vector2f(x, y);
    }

    ScriptFrameScope m_Frame;
    std::optional<Doubles> m_Doubles;
};
