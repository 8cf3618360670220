// The registry as a read-only dictionary, destroying pools through it, the
// manager's activation helpers and the pool's scene persistence.
#include "Platform/ScriptRuntime/Corlib/System/SystemExceptions.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Scripts/Game/Pooling/PoolingTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace PoolingTests;

    template<class Body>
    bool RaisesNotImplemented(Body body)
    {
        try
        {
            body();
        }
        catch (NotImplementedException* exception)
        {
            HandledScriptException handled;
            return ScriptText(exception->GetMessage()) == GameTexts::kPoolReadOnlyText;
        }
        return false;
    }

    TEST_F(PoolingTest, TheRegistryEnumeratesItsPoolsAndRefusesChangesAsADictionary)
    {
        Ref<SpawnPoolDictionary> pools = PoolManager::get_Pools();
        Ref<SpawnPool> alpha = MakePool("Alpha");
        MakePool("Beta");
        std::vector<std::string> seen;
        Ref<Generic::IEnumerator<SpawnPoolDictionary::Entry>> walk = pools->GetEnumerator();
        while (walk->MoveNext())
        {
            SpawnPoolDictionary::Entry entry = walk->get_TypedCurrent();
            seen.push_back(ScriptText(entry.key) + "=" + ScriptText(entry.value->poolName));
        }
        EXPECT_EQ((std::vector<std::string>{ "Alpha=Alpha", "Beta=Beta" }), seen);
        EXPECT_TRUE(pools->get_IsReadOnly());

        const SpawnPoolDictionary::Entry entry{ Text("Gamma"), alpha };
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->set_Item(Text("Gamma"), alpha); }));
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->Add(Text("Gamma"), alpha); }));
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->Add(entry); }));
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->Remove(entry); }));
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->Contains(entry); }));
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->Clear(); }));
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->CopyTo(Array<SpawnPoolDictionary::Entry>::New(4), 0); }));
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->get_Keys(); }));
        EXPECT_TRUE(RaisesNotImplemented([&] { pools->get_Values(); }));
        EXPECT_EQ(2, pools->get_Count()) << "nothing changed";
    }

    TEST_F(PoolingTest, DestroyRemovesOnePoolObjectAfterTheFrameAndDestroyAllEveryPoolComponent)
    {
        Ref<SpawnPoolDictionary> pools = PoolManager::get_Pools();
        {
            LogCapture log;
            EXPECT_FALSE(pools->Destroy(Text("Ghost")));
            EXPECT_TRUE(log.ExpectMessage("No pool named 'Ghost' is registered.", kLogTypeError));
        }
        Ref<SpawnPool> doomed = MakePool("Doomed");
        Ref<TE::GameObject> doomedObject = doomed->get_gameObject();
        EXPECT_TRUE(pools->Destroy(Text("Doomed")));
        EXPECT_TRUE(doomedObject) << "destruction is deferred";
        RunFrames(1);
        EXPECT_FALSE(doomedObject);
        EXPECT_FALSE(pools->ContainsKey(Text("Doomed")));

        Ref<SpawnPool> first = MakePool("First");
        Ref<SpawnPool> second = MakePool("Second");
        Ref<TE::GameObject> firstObject = first->get_gameObject();
        pools->DestroyAll();
        EXPECT_EQ(0, pools->get_Count());
        {
            // The pools' own unregistration then finds their names gone.
            LogCapture log(LogCapture::kAllowErrors);
            RunFrames(1);
        }
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        EXPECT_TRUE(firstObject) << "the components go, their objects stay";
    }

    TEST_F(PoolingTest, ManagerActivationHelpersNeedAGameObject)
    {
        Ref<TE::GameObject> parent = MakeGameObject("Parent");
        Ref<TE::GameObject> child = New<TE::GameObject>(Text("Child"));
        child->get_transform()->set_parent(parent->get_transform());
        PoolManager::SetActive(parent, false);
        EXPECT_FALSE(parent->get_activeSelf());
        EXPECT_FALSE(PoolManager::IsActiveInHierarchy(child)) << "the hierarchy decides, not the object's own flag";
        PoolManager::SetActive(parent, true);
        EXPECT_TRUE(PoolManager::IsActiveInHierarchy(child));

        for (bool query : { false, true })
        {
            bool raised = false;
            try
            {
                if (query)
                    PoolManager::IsActiveInHierarchy(nullptr);
                else
                    PoolManager::SetActive(nullptr, true);
            }
            catch (NullReferenceException*)
            {
                HandledScriptException handled;
                raised = true;
            }
            EXPECT_TRUE(raised) << query;
        }
    }

    TEST_F(PoolingTest, SettingPersistAcrossScenesMarksTheGroupWhateverTheValue)
    {
        RuntimeSceneManager* scenes = GetRuntimeSceneManager();
        ASSERT_NE(nullptr, scenes);
        Ref<SpawnPool> pool = MakePool("Kept");
        ::Transform* group = static_cast<::Transform*>(Scripting::GetWrapperNativePtr(ToScriptingObject(pool->get_group().GetObject())));
        EXPECT_NE(&scenes->GetDontDestroyOnLoadScene(), group->GetScene());
        pool->set_persistAcrossScenes(false);
        EXPECT_FALSE(pool->get_persistAcrossScenes());
        EXPECT_EQ(&scenes->GetDontDestroyOnLoadScene(), group->GetScene()) << "marked although false was set";
    }
}
