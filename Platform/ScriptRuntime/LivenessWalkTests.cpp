#include <set>
#include <vector>
#include "Platform/ScriptRuntime/LivenessWalk.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"

namespace
{
    using namespace ScriptRuntime;

    class Asset : public ScriptObject
    {
        TARVO_CLASS(Asset, ScriptObject)
    };

    struct Reported
    {
        std::vector<ScriptObject*> objects;
        std::vector<size_t> batchSizes;
    };

    void Collect(ScriptObject* const* objects, size_t count, void* userData)
    {
        Reported& reported = *static_cast<Reported*>(userData);
        reported.objects.insert(reported.objects.end(), objects, objects + count);
        reported.batchSizes.push_back(count);
    }

    StaticRef<ScriptObject> s_Statics;

    TEST_F(ScriptRuntimeTest, LivenessWalk_ReportsReachableFilterObjectsOnce)
    {
        std::set<ScriptObject*> expected;
        auto asset = [&expected](bool isExpected) {
            Ref<Asset> object = New<Asset>();
            if (isExpected)
                expected.insert(object.GetObject());
            return object;
        };

        // From statics: 300 assets (more than one batch), one of them twice,
        // one behind a node.
        Ref<Array<Ref<ScriptObject>>> fromStatics = Array<Ref<ScriptObject>>::New(303);
        for (int i = 0; i < 300; ++i)
            fromStatics->Set(i, asset(true));
        fromStatics->Set(300, fromStatics->Get(0));
        Ref<Node> node = New<Node>();
        node->m_Any = asset(true);
        fromStatics->Set(301, node);
        fromStatics->Set(302, New<Unrelated>());
        s_Statics = fromStatics;

        // Two roots: a node reaching a new asset and one reported already,
        // and an asset itself.
        Ref<Node> firstRoot = New<Node>();
        firstRoot->m_Any = asset(true);
        firstRoot->m_Next = node;
        Ref<Asset> secondRoot = asset(true);

        const ScriptHandle handleOnly = NewStrongHandle(asset(false).GetObject());
        const ScriptHandle unreachable = WeakProbe(asset(false));
        const ScriptHandle reportedProbe = WeakProbe(fromStatics->Get(5));

        Reported reported;
        ScriptLivenessWalk* walk = LivenessBegin(Asset::StaticClass(), &Collect, &reported);
        ASSERT_NE(nullptr, walk);
        EXPECT_EQ(nullptr, LivenessBegin(Asset::StaticClass(), &Collect, &reported)) << "one walk at a time";
        LivenessFromStatics(walk);
        LivenessFromRoot(walk, firstRoot.GetObject());
        LivenessFromRoot(walk, secondRoot.GetObject());
        LivenessEnd(walk);

        EXPECT_EQ(expected.size(), reported.objects.size()) << "each once";
        EXPECT_EQ(expected, std::set<ScriptObject*>(reported.objects.begin(), reported.objects.end()));
        EXPECT_GE(reported.batchSizes.size(), 2u);
        EXPECT_TRUE(IsAlive(unreachable)) << "nothing freed, no weak handle changed";

        // The walk left no marks behind: a collection still frees what is garbage.
        s_Statics = nullptr;
        FreeHandle(handleOnly);
        FullGarbageCollectExact();
        EXPECT_FALSE(IsAlive(unreachable));
        EXPECT_FALSE(IsAlive(reportedProbe));
        FreeHandle(unreachable);
        FreeHandle(reportedProbe);
    }
}
