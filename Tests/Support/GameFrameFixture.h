#pragma once
// The kits' and the game's fixture: frames run through the real player loop
// on a manual clock (each frame 0.125 s later), with time, delayed calls
// (deferred destruction) and a tag manager of their own, and GameObjects
// made through the script API that are destroyed with the fixture, as are
// the roots the case's code made.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopSteps.h"
#include "Runtime/PlayerRuntime/LoopSteps/PlayerLoopTestSupport.h"
#include "Runtime/Player/PlayerLoop/PlayerLoop.h"
#include "Runtime/Player/Preload/PreloadManager.h"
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

        GameFrameTest()
            : m_Tags(kTagManagerSlot, &TypeRecords::TagManager), m_Calls(kDelayedCallManagerSlot, &TypeRecords::DelayedCallManager), m_RootsBefore(SceneRootIDs())
        {
        }

        // Each root goes as a whole tree, the way the engine destroys one,
        // while the managers are still up: a GameObject freed alone leaves
        // its Transform and children alive and linked to freed memory, which
        // a destruction still pending in the delayed calls then walks.
        ~GameFrameTest() override
        {
            for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
                if (Object* root = FindObjectInMemory(*it))
                    DestroyObjectImmediate(root);
            // Then the roots the code under test made (copies, holders kept
            // across scene loads): a later case would find them by name or
            // tag.
            for (int32_t id : SceneRootIDs())
                if (!std::binary_search(m_RootsBefore.begin(), m_RootsBefore.end(), id))
                    if (Object* root = FindObjectInMemory(id))
                        DestroyObjectImmediate(root);
            // What the case queued (a disabled control's unload of unused
            // assets) ends with it, not in a later case's frames.
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        }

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
            m_Roots.push_back(Scripting::GetWrapperNativePtr(ToScriptingObject(gameObject.GetObject()))->GetInstanceID());
            return gameObject;
        }

        // A root GameObject with a component of the script class T.
        template<class T>
        Ref<T> MakeComponent(const char* name)
        {
            return MakeGameObject(name)->template AddComponent<T>();
        }

        // The instance IDs of the root GameObjects that are not assets, in
        // order.
        static std::vector<int32_t> SceneRootIDs()
        {
            dynamic_array<Object*> objects(kMemTempAlloc);
            Object::FindObjectsOfType(&TypeRecords::GameObject, objects, false);
            std::vector<int32_t> ids;
            for (Object* object : objects)
            {
                const Transform* transform = static_cast<GameObject*>(object)->FindTransform();
                if (!object->IsPersistent() && (transform == nullptr || transform->GetParent() == nullptr))
                    ids.push_back(object->GetInstanceID());
            }
            std::sort(ids.begin(), ids.end());
            return ids;
        }

        ManualClock m_Clock;
        ScopedTimeManager m_Time;
        ScopedGlobalManager<TagManager> m_Tags;
        ScopedGlobalManager<DelayedCallManager> m_Calls;
        ScopedPlayerLoopState m_Loop;
        std::vector<int32_t> m_Roots;
        std::vector<int32_t> m_RootsBefore;
    };
}
