#pragma once
// The kits' and the game's fixture: frames run through the real player loop
// on a manual clock (each frame 0.125 s later), with time, delayed calls
// (deferred destruction) and a tag manager of their own, and GameObjects
// made through the script API that are destroyed with the fixture.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/LoopSteps/PlayerLoopSteps.h"
#include "Runtime/Player/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace GameTests
{
    inline Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }

    class GameFrameTest : public testing::Test
    {
    protected:
        static constexpr double kFrameSeconds = 0.125;
        enum : int32_t { kTagManagerSlot = 2 };

        GameFrameTest() : m_Tags(kTagManagerSlot, &TypeRecords::TagManager), m_Calls(kDelayedCallManagerSlot, &TypeRecords::DelayedCallManager) {}

        void SetUp() override
        {
            EnsureEngineScriptRegistry();
            m_Tags->Reset();
            RegisterPlayerLoopCallbacks();
        }

        void RunFrames(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                m_Clock.Advance(kFrameSeconds);
                PlayerLoopFrame(false);
            }
        }

        // A new root GameObject, destroyed with the fixture (its children too).
        Ref<TarvoEngine::GameObject> MakeGameObject(const char* name)
        {
            Ref<TarvoEngine::GameObject> gameObject = New<TarvoEngine::GameObject>(Text(name));
            m_Objects.Keep(Scripting::GetWrapperNativePtr(ToScriptingObject(gameObject.GetObject())));
            return gameObject;
        }

        // A root GameObject with a component of the script class T.
        template<class T>
        Ref<T> MakeComponent(const char* name)
        {
            return MakeGameObject(name)->template AddComponent<T>();
        }

        ManualClock m_Clock;
        ScopedTimeManager m_Time;
        ScopedGlobalManager<TagManager> m_Tags;
        ScopedGlobalManager<DelayedCallManager> m_Calls;
        ScopedPlayerLoopState m_Loop;
        TestGameObjects m_Objects;
    };
}
