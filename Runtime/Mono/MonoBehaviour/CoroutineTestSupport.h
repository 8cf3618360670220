#pragma once
// The coroutine tests' fixture: behaviours on active GameObjects, frames run
// through the real player loop on a manual clock (each frame 0.125 s later),
// and the player's render step replaced by an entry in the log, so the log
// shows where in its frame each coroutine resumed.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/MonoBehaviour/CoroutineTestClasses.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviourInternalCalls.h"
#include "Runtime/Scripting/Bindings/TimeBindings.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopSteps.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Player/Preload/AsyncOperation.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Tests/Support/EngineScriptRegistry.h"

namespace CoroutineTests
{
    typedef std::vector<std::string> Lines;

    class ScopedDelayedCalls : public ScopedGlobalManager<DelayedCallManager>
    {
    public:
        ScopedDelayedCalls() : ScopedGlobalManager(kDelayedCallManagerSlot, &TypeRecords::DelayedCallManager) {}
    };

    // An operation that completes when the test says so.
    class TestOperation : public AsyncOperation
    {
    public:
        TestOperation() : AsyncOperation(kMemTest) {}
        bool IsDone() const override { return done; }
        float GetProgress() const override { return done ? 1.0f : 0.0f; }
        bool done = false;
    };

    // A script AsyncOperation standing for the operation. Like the engine's
    // objects it holds a reference of its own, which its finalizer drops:
    // the operation outlives the object whichever of the test's release and
    // a later test's collection comes first.
    inline Ref<TarvoEngine::AsyncOperation> ScriptObjectOf(TestOperation& native)
    {
        native.Retain();
        Ref<TarvoEngine::AsyncOperation> operation = New<TarvoEngine::AsyncOperation>();
        operation->m_Ptr = reinterpret_cast<intptr_t>(static_cast<AsyncOperation*>(&native));
        return operation;
    }

    class CoroutineTest : public testing::Test
    {
    protected:
        static constexpr double kFrameSeconds = 0.125;

        void SetUp() override
        {
            EnsureEngineScriptRegistry();
            EnsureRegistered();
            RegisterMonoBehaviourInternalCalls();
            RegisterTimeBindings();
            Log().clear();
            CurrentFrame() = 0;
            Stepper::s_FirstUpdate = nullptr;
            RegisterPlayerLoopCallbacks();
            GetPlayerLoopCallbacks().steps[kPlayerLoopRenderFrameSlot] = [] { Record("render"); };
        }

        // A behaviour of the class on a GameObject of that name.
        ::MonoBehaviour* MakeBehaviour(const ScriptClass* klass, bool active = true, const char* name = "Holder")
        {
            GameObject* gameObject = m_Objects->MakeGameObject(name);
            TestGameObjects::BuildHierarchy(*gameObject);
            core::string error;
            Tarvo::Component* component = AddComponent(*gameObject, &TypeRecords::MonoBehaviour, klass, &error);
            EXPECT_NE(nullptr, component) << error.c_str();
            if (active)
                gameObject->Activate();
            return m_Objects->Keep(static_cast<::MonoBehaviour*>(component));
        }

        static Ref<MonoBehaviour> Wrapper(::MonoBehaviour* behaviour)
        {
            return RefTo(static_cast<MonoBehaviour*>(ToScriptObject(behaviour->GetInstance())));
        }

        void RunFrames(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                ++CurrentFrame();
                m_Clock.Advance(kFrameSeconds);
                PlayerLoopFrame(false);
            }
        }

        // The log entries before and after the entry (an empty string where
        // there is none); empty when the entry is not there.
        static Lines Around(const std::string& entry)
        {
            const Lines& log = Log();
            for (size_t i = 0; i < log.size(); ++i)
                if (log[i] == entry)
                    return { i > 0 ? log[i - 1] : std::string(), entry, i + 1 < log.size() ? log[i + 1] : std::string() };
            return {};
        }

        // Entries that contain the text.
        static Lines Matching(const std::string& text)
        {
            Lines found;
            for (const std::string& entry : Log())
                if (entry.find(text) != std::string::npos)
                    found.push_back(entry);
            return found;
        }

        ManualClock m_Clock;
        ScopedTimeManager m_Time;
        ScopedDelayedCalls m_Calls;
        ScopedPlayerLoopState m_Loop;
        std::optional<TestGameObjects> m_Objects{ std::in_place };
    };
}
