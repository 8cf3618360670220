// The kits' and the game's frame fixture: what it leaves behind when a test
// ends with a destruction still pending.
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Tests/Support/GameFrameFixture.h"

namespace
{
    class TarvoFrameFixtureUnderTest : public GameTests::GameFrameTest
    {
    public:
        using GameFrameTest::MakeGameObject;
        using GameFrameTest::SetUp;
        void TestBody() override {}
    };

    // A root freed alone would leave its Transform and its child alive, and
    // the child's pending destruction would walk up to the freed root.
    TEST(GameFrameFixture, RootsGoAsWholeTreesBeforeADestructionStillPending)
    {
        int32_t rootTransform = 0;
        int32_t child = 0;
        {
            TarvoFrameFixtureUnderTest fixture;
            fixture.SetUp();
            Ref<TarvoEngine::GameObject> root = fixture.MakeGameObject("Root");
            Ref<TarvoEngine::GameObject> leaf = New<TarvoEngine::GameObject>(GameTests::Text("Leaf"));
            leaf->get_transform()->set_parent(root->get_transform());
            rootTransform = root->get_transform()->GetInstanceID();
            child = leaf->GetInstanceID();
            TarvoEngine::Object::Destroy(leaf);
            ASSERT_NE(nullptr, FindObjectInMemory(child)) << "the destruction waits for the end of the frame";
        }
        EXPECT_EQ(nullptr, FindObjectInMemory(rootTransform));
        EXPECT_EQ(nullptr, FindObjectInMemory(child));
    }
}
