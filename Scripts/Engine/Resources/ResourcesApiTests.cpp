// Resources from script code: the generic loads and their casts, listing
// every loaded object of a type, the typed array cast and the request that
// loads again at every read.
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Scripts/Engine/Objects/ObjectApiTestSupport.h"
#include "Scripts/Engine/Resources/ResourceRequest.h"

namespace ResourcesApiTests
{
    using namespace ObjectApiTests;
    using TarvoEngine::Resources;

    // A script class below Transform that no engine type is named after:
    // what the engine finds for it is a plain Transform.
    class SpecialTransform : public TarvoEngine::Transform
    {
        TARVO_CLASS_NAMED(SpecialTransform, TarvoEngine::Transform, "SpecialTransform", "Tests", "ResourcesApiTests.dll")
    };

    class ResourcesApiTest : public ObjectApiTest
    {
    protected:
        void SetUp() override
        {
            ObjectApiTest::SetUp();
            static const int32_t s_Errors = [] {
                ScriptRegistration r("ResourcesApiTests.dll");
                r.Class<SpecialTransform>("Tests", "SpecialTransform");
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
            player = MakeGameObject("Player");
            resources->AddPath("prefabs/player", PPtr<Object>(player->GetInstanceID()));
        }

        ScopedGlobalManager<ResourceManager> resources{ kResourceManagerSlot, &TypeRecords::ResourceManager };
        GameObject* player = nullptr;
    };

    TEST_F(ResourcesApiTest, GenericLoadsCastWhatThePathHolds)
    {
        const Ref<TE::GameObject> playerWrapper = WrapperOf<TE::GameObject>(player);
        const Ref<TE::Transform> transformWrapper = WrapperOf<TE::Transform>(player->FindTransform());
        EXPECT_TRUE(Resources::Load(Text("prefabs/player")) == playerWrapper);
        EXPECT_TRUE(Resources::Load<TE::GameObject>(Text("prefabs/player")) == playerWrapper);
        // A game object at the path gives its component of the class.
        EXPECT_TRUE(Resources::Load<TE::Transform>(Text("prefabs/player")) == transformWrapper);
        EXPECT_TRUE(Resources::Load<TE::GameObject>(Text("prefabs/nothing")).IsNull());
        // The engine hands back only objects of the class, so the cast has
        // nothing to refuse: a plain Transform is no SpecialTransform.
        EXPECT_TRUE(Resources::Load<SpecialTransform>(Text("prefabs/player")).IsNull());
        EXPECT_EQ("(null)", RaisedMessage<NullReferenceException>([] { Resources::Load(Text("prefabs/player"), nullptr); }));
    }

    TEST_F(ResourcesApiTest, FindObjectsOfTypeAllGivesATypedArrayEmptyWhenNoneIsLoaded)
    {
        const Ref<Array<Ref<Settings>>> none = Resources::FindObjectsOfTypeAll<Settings>();
        ASSERT_FALSE(none.IsNull());
        EXPECT_EQ(0, none->GetLength());
        const Ref<Array<Ref<TE::GameObject>>> gameObjects = Resources::FindObjectsOfTypeAll<TE::GameObject>();
        ASSERT_FALSE(gameObjects.IsNull());
        bool found = false;
        for (int32_t i = 0; i < gameObjects->GetLength(); ++i)
            found = found || gameObjects->Get(i) == WrapperOf<TE::GameObject>(player);
        EXPECT_TRUE(found);
    }

    TEST_F(ResourcesApiTest, CastObjectArrayKeepsNullsAndRefusesAnotherClass)
    {
        EXPECT_TRUE(Resources::CastObjectArray<TE::GameObject>(nullptr).IsNull());
        Ref<Array<Ref<TE::Object>>> raw = Array<Ref<TE::Object>>::New(2);
        raw->Set(0, WrapperOf<TE::Object>(player));
        const Ref<Array<Ref<TE::GameObject>>> typed = Resources::CastObjectArray<TE::GameObject>(raw);
        ASSERT_EQ(2, typed->GetLength());
        EXPECT_TRUE(typed->Get(0) == WrapperOf<TE::GameObject>(player));
        EXPECT_TRUE(typed->Get(1).IsNull());
        raw->Set(1, WrapperOf<TE::Object>(player->FindTransform()));
        EXPECT_NE("<none>", RaisedMessage<InvalidCastException>([&] { Resources::CastObjectArray<TE::GameObject>(raw); }));
    }

    TEST_F(ResourcesApiTest, ARequestLoadsItsPathAgainAtEveryRead)
    {
        Ref<TE::ResourceRequest> request = New<TE::ResourceRequest>();
        request->m_Path = Text("prefabs/later");
        request->m_Type = ScriptTypeOf<TE::Transform>();
        EXPECT_TRUE(request->get_asset().IsNull());
        resources->AddPath("prefabs/later", PPtr<Object>(player->GetInstanceID()));
        EXPECT_TRUE(request->get_asset() == WrapperOf<TE::Object>(player->FindTransform()));
    }
}
