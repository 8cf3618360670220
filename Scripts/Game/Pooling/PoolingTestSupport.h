/*
 * Gives the pooling tests a fixture, a message receiver and two logs. A pool broadcasts its
 * messages through an instance, the receivers on the prefab's root and child write a line for each
 * into the Received log, and a spawn adds a second line with position and parent to the Placements
 * log. Both logs and the pool registry outlive a test, so the fixture empties the logs before each
 * test and the registry after it.
 */
#pragma once
// The pooling tests: pools made on the game frame fixture, prefabs with a
// child and message receivers that record what reached them, and a clean
// registry for every test.
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Tests/Support/GameFrameFixture.h"
#include "Tests/Support/ScriptText.h"

namespace PoolingTests
{
    using namespace TarvoGame;
    namespace TE = TarvoEngine;
    using GameTests::Text;

    // An inline function with a local static, so several test sources can include this header and
    // still share one list.
    inline std::vector<std::string>& Received()
    {
        static std::vector<std::string> s_Received;
        return s_Received;
    }

    // "<object> at <x> <y> <z> under <parent>" for each OnSpawned.
    inline std::vector<std::string>& Placements()
    {
        static std::vector<std::string> s_Placements;
        return s_Placements;
    }

    // Records "<message> <object> <active> <pool>" for each pool message.
    class PoolMessageReceiver : public TE::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PoolMessageReceiver, TE::MonoBehaviour, "PoolMessageReceiver", "PoolingTests", KitTexts::kGameImage)
    public:
        void OnSpawned(const Ref<SpawnPool>& pool)
        {
            Record("OnSpawned", pool);
            // The pool parents an instance before it sends the message, so this line shows the
            // final parent. With a prefab from MakePrefab the child adds an entry too, and its
            // parent is the instance's root.
            Ref<TE::Transform> transform = get_transform();
            const TE::Vector3 position = transform->get_position();
            Ref<TE::Transform> parent = transform->get_parent();
            // Each %g of a float takes at most 12 characters, as in -1.17549e-38, so three of them
            // with the fixed text need 49 and the terminator.
            char placement[64];
            std::snprintf(placement, sizeof(placement), " at %g %g %g under ", position.x, position.y, position.z);
            Placements().push_back(ScriptText(get_gameObject()->get_name()) + placement + (parent ? ScriptText(parent->get_name()) : "<none>"));
        }
        void OnDespawned(const Ref<SpawnPool>& pool) { Record("OnDespawned", pool); }

    private:
        void Record(const char* message, const Ref<SpawnPool>& pool)
        {
            // A spawn from a pool "Placed" reads "OnSpawned Crate(Clone)001 active Placed". The
            // active state is read as the message arrives, which shows whether a message came
            // before or after the object was switched off.
            Received().push_back(std::string(message) + " " + ScriptText(get_gameObject()->get_name()) + (get_gameObject()->get_activeInHierarchy() ? " active " : " inactive ") + ScriptText(pool->poolName));
        }
    };

    inline void EnsurePoolingTestClassesRegistered()
    {
        // Registration runs once per process. Later tests check the stored count again, so a
        // failed registration fails each of them.
        static const int32_t s_Errors = [] {
            ScriptRegistration r(KitTexts::kGameImage);
            r.Class<PoolMessageReceiver>("PoolingTests", "PoolMessageReceiver")
                .Method<&PoolMessageReceiver::OnSpawned>("OnSpawned")
                .Method<&PoolMessageReceiver::OnDespawned>("OnDespawned");
            MonoScript::CreateForClass(PoolMessageReceiver::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class PoolingTest : public GameTests::GameFrameTest
    {
    protected:
        void SetUp() override
        {
            GameFrameTest::SetUp();
            EnsurePoolingTestClassesRegistered();
            KitPlayMode::Override(true, false);
            Received().clear();
            Placements().clear();
        }

        void TearDown() override
        {
            PoolManager::get_Pools()->poolsByName->Clear();
            PoolManager::get_Pools()->createdCallbacks->Clear();
            KitPlayMode::ClearOverride();
        }

        // A pool on a new fixture object of that name.
        Ref<SpawnPool> MakePool(const char* name)
        {
            // The name goes to the pool; the object passed along is called PoolOwner.
            return PoolManager::get_Pools()->Create(Text(name), MakeGameObject("PoolOwner"));
        }

        // An inactive-free prefab "name" with a child; both carry a receiver.
        Ref<TE::Transform> MakePrefab(const char* name)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            prefab->AddComponent<PoolMessageReceiver>();
            Ref<TE::GameObject> child = New<TE::GameObject>(Text("Child"));
            child->get_transform()->set_parent(prefab->get_transform());
            child->AddComponent<PoolMessageReceiver>();
            return prefab->get_transform();
        }
    };
}
