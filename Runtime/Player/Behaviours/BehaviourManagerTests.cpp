#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Player/Behaviours/BehaviourManager.h"
#include "Runtime/Player/Behaviours/BehaviourTestClasses.h"
#include "Runtime/Player/PlayerAllocationTestSupport.h"

namespace
{
// Behaviours on their own active GameObjects, made in the order given (their
// enabling order), all logging their Update calls to one log.
class BehaviourScene
{
public:
    // kinds: bit i set for a behaviour driven by the manager of kind i.
    RecordingBehaviour& Add(const char* name, int32_t executionOrder, uint32_t kinds = 1)
    {
        GameObject* gameObject = m_Objects.MakeGameObject(name);
        TestGameObjects::BuildHierarchy(*gameObject);
        gameObject->SetActive(true);
        RecordingBehaviour* behaviour = m_Objects.Make<RecordingBehaviour>();
        behaviour->name = name;
        behaviour->executionOrder = executionOrder;
        for (int kind = 0; kind < RecordingBehaviour::kKindCount; ++kind)
            behaviour->drivenBy[kind] = (kinds >> kind & 1) != 0;
        behaviour->log = &log;
        // Awoken on an active GameObject: registers now.
        gameObject->AddComponentInternal(behaviour);
        m_Behaviours[name] = behaviour;
        return *behaviour;
    }

    RecordingBehaviour& operator[](const std::string& name) { return *m_Behaviours.at(name); }

    // The log of one pass of the Update manager.
    std::vector<std::string> Pass()
    {
        log.clear();
        GetBehaviourManager().Update();
        return log;
    }

    std::vector<std::string> log;
    // What the Update call number actOnCall of the behaviour named "X" runs.
    void (*act)(BehaviourScene& scene) = nullptr;
    int32_t actOnCall = 1;

private:
    TestGameObjects m_Objects;
    std::map<std::string, RecordingBehaviour*> m_Behaviours;
};

typedef std::vector<std::string> Names;

// Behaviours "b<from>" ... "b<to - 1>" in bucket 0, their names appended to
// names in the order they are made.
void AddNumbered(BehaviourScene& scene, Names& names, int from, int to)
{
    for (int i = from; i < to; ++i)
    {
        names.push_back("b" + std::to_string(i));
        scene.Add(names.back().c_str(), 0);
    }
}

TEST(BehaviourManagers, PassesFollowExecutionOrderAndToleratePassChanges)
{
    struct Made
    {
        const char* name;
        int32_t order;
    };
    struct Case
    {
        const char* what;
        std::vector<Made> behaviours;
        // Run once all behaviours exist, before the first pass.
        void (*prepare)(BehaviourScene& scene);
        // Run by the first observed Update call of the behaviour named "X".
        void (*act)(BehaviourScene& scene);
        // Run between the two passes.
        void (*between)(BehaviourScene& scene);
        Names firstPass;
        Names secondPass;
    };
    const Case cases[] = {
        { "orders -100, 0, 50 in order; equal orders in enabling order", { { "B", 50 }, { "C", 0 }, { "A", -100 }, { "D", 0 } },
            nullptr, nullptr, nullptr, { "A", "C", "D", "B" }, { "A", "C", "D", "B" } },
        { "one that disables itself is not called again", { { "X", 0 }, { "B", 0 } }, nullptr,
            [](BehaviourScene& s) { s["X"].SetEnabled(false); }, nullptr, { "X", "B" }, { "B" } },
        { "disabling a not-yet-run one of the bucket skips it", { { "X", 0 }, { "B", 0 }, { "C", 0 } }, nullptr,
            [](BehaviourScene& s) { s["B"].SetEnabled(false); }, nullptr, { "X", "C" }, { "X", "C" } },
        { "one enabled during a pass, of a higher order, waits for the next", { { "X", 0 }, { "C", 50 } },
            [](BehaviourScene& s) { s["C"].SetEnabled(false); }, [](BehaviourScene& s) { s["C"].SetEnabled(true); }, nullptr,
            { "X" }, { "X", "C" } },
        { "disable and enable of a run one moves it to the end of its bucket", { { "A", 0 }, { "B", 0 }, { "X", 0 }, { "Z", 1 } },
            nullptr,
            [](BehaviourScene& s) {
                s["A"].SetEnabled(false);
                s["A"].SetEnabled(true);
            },
            nullptr, { "A", "B", "X", "Z" }, { "B", "X", "A", "Z" } },
        { "disable and enable of a waiting one defers it to the next pass", { { "X", 0 }, { "B", 0 }, { "C", 0 } }, nullptr,
            [](BehaviourScene& s) {
                s["B"].SetEnabled(false);
                s["B"].SetEnabled(true);
            },
            nullptr, { "X", "C" }, { "X", "C", "B" } },
        { "SetEnabled with the current value registers nothing again", { { "A", 0 }, { "X", 0 } }, nullptr,
            [](BehaviourScene& s) { s["A"].SetEnabled(true); }, nullptr, { "A", "X" }, { "A", "X" } },
        { "one that destroys itself in Update", { { "A", -1 }, { "X", 0 }, { "B", 0 } }, nullptr,
            [](BehaviourScene& s) { DestroyObjectImmediate(&s["X"]); }, nullptr, { "A", "X", "B" }, { "A", "B" } },
        { "one destroyed by another before its turn", { { "X", 0 }, { "B", 0 }, { "C", 0 } }, nullptr,
            [](BehaviourScene& s) { DestroyObjectImmediate(&s["B"]); }, nullptr, { "X", "C" }, { "X", "C" } },
        { "ones destroyed before their turn, the next and the one after", { { "X", 0 }, { "B", 0 }, { "C", 0 }, { "D", 0 } }, nullptr,
            [](BehaviourScene& s) {
                DestroyObjectImmediate(&s["C"]);
                DestroyObjectImmediate(&s["B"]);
            },
            nullptr, { "X", "D" }, { "X", "D" } },
        { "one that disables itself and the next one", { { "X", 0 }, { "B", 0 }, { "C", 0 } }, nullptr,
            [](BehaviourScene& s) {
                s["X"].SetEnabled(false);
                s["B"].SetEnabled(false);
            },
            nullptr, { "X", "C" }, { "C" } },
        { "disabling the last of the bucket ends the bucket, not the pass", { { "X", 0 }, { "B", 0 }, { "Z", 1 } }, nullptr,
            [](BehaviourScene& s) { s["B"].SetEnabled(false); }, nullptr, { "X", "Z" }, { "X", "Z" } },
        { "a pass run by a call visits every behaviour once; the outer one goes on", { { "A", 0 }, { "X", 0 }, { "B", 0 } }, nullptr,
            [](BehaviourScene&) { GetBehaviourManager().Update(); }, nullptr, { "A", "X", "A", "X", "B", "B" }, { "A", "X", "B" } },
        { "a removal inside a pass run by a call also moves the outer pass on", { { "A", 0 }, { "X", 0 }, { "B", 0 }, { "C", 0 } }, nullptr,
            [](BehaviourScene& s) {
                GetBehaviourManager().Update();
                s["B"].SetEnabled(false);
            },
            nullptr, { "A", "X", "A", "X", "B", "C", "C" }, { "A", "X", "C" } },
        { "enabling on an inactive GameObject waits for activation", { { "A", 0 }, { "B", 0 } },
            [](BehaviourScene& s) {
                s["A"].GetGameObject()->SetActive(false);
                s["A"].SetEnabled(false);
                s["A"].SetEnabled(true);
            },
            nullptr, [](BehaviourScene& s) { s["A"].GetGameObject()->SetActive(true); }, { "B" }, { "B", "A" } },
        { "a manager with only empty buckets does nothing", { { "A", -5 }, { "B", 5 } },
            [](BehaviourScene& s) {
                s["A"].SetEnabled(false);
                s["B"].SetEnabled(false);
            },
            nullptr, nullptr, {}, {} },
    };
    // Observed from the first pass of new lists, and after a pass in which
    // nothing changed: that one starts from its record of the last pass.
    for (const bool afterQuietPass : { false, true })
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(afterQuietPass ? "after a quiet pass" : "first pass");
            BehaviourScene scene;
            for (const Made& b : c.behaviours)
                scene.Add(b.name, b.order);
            if (c.prepare != nullptr)
                c.prepare(scene);
            if (c.act != nullptr)
            {
                RecordingBehaviour& actor = scene["X"];
                actor.userData = &scene;
                actor.onCall = [](RecordingBehaviour& self, RecordingBehaviour::Kind kind) {
                    BehaviourScene& s = *static_cast<BehaviourScene*>(self.userData);
                    if (kind == RecordingBehaviour::kUpdate && self.calls[kind] == s.actOnCall)
                        (*s.act)(s);
                };
                scene.act = c.act;
            }
            if (afterQuietPass)
            {
                scene.actOnCall = 2;
                scene.Pass();
            }
            EXPECT_EQ(c.firstPass, scene.Pass());
            if (c.between != nullptr)
                c.between(scene);
            EXPECT_EQ(c.secondPass, scene.Pass());
        }
}

// A call that unwinds through a pass leaves every list as it was: the next
// pass calls all behaviours in their order, and a removal after it moves no
// pass that is over.
TEST(BehaviourManagers, APassUnwoundByACallLeavesTheListsInOrder)
{
    BehaviourScene scene;
    scene.Add("A", 0);
    RecordingBehaviour& thrower = scene.Add("X", 0);
    scene.Add("B", 0);
    scene.Add("Z", 5);
    thrower.onCall = [](RecordingBehaviour& self, RecordingBehaviour::Kind) {
        if (self.calls[RecordingBehaviour::kUpdate] == 1)
            throw 1;
    };
    EXPECT_THROW(scene.Pass(), int);
    EXPECT_EQ(Names({ "A", "X" }), scene.log);
    EXPECT_EQ(Names({ "A", "X", "B", "Z" }), scene.Pass());
    scene["B"].SetEnabled(false);
    EXPECT_EQ(Names({ "A", "X", "Z" }), scene.Pass());
}

// A pass long enough to fetch ahead from the last pass's visits: behaviours
// destroyed or moved since are not called through those stale visits, and
// a pass that records its visits still allocates nothing.
TEST(BehaviourManagers, LongPassesFollowTheListNotTheLastPass)
{
    BehaviourScene scene;
    Names all;
    AddNumbered(scene, all, 0, 60);
    EXPECT_EQ(all, scene.Pass());

    for (int i = 10; i < 40; ++i)
        DestroyObjectImmediate(&scene[all[i]]);
    scene[all[5]].SetEnabled(false);
    scene[all[5]].SetEnabled(true);
    Names expected(all.begin(), all.begin() + 5);
    expected.insert(expected.end(), all.begin() + 6, all.begin() + 10);
    expected.insert(expected.end(), all.begin() + 40, all.end());
    expected.push_back(all[5]);
    EXPECT_EQ(expected, scene.Pass());

    DeletionThreadPause pause;
    scene.log.clear();
    const AllocationSnapshot before = TakeAllocationSnapshot();
    GetBehaviourManager().Update();
    EXPECT_TRUE(TakeAllocationSnapshot() == before);
    EXPECT_EQ(expected, scene.Pass());
}

// A call that adds more behaviours to its own bucket than the pass's record
// of visits has room for: the pass goes on over the ones it started with
// (recording into the record it began with), and the next pass calls them
// all, the added ones last in the order they were added.
TEST(BehaviourManagers, APassWhoseCallsOutgrowItsRecordGoesOnInOrder)
{
    BehaviourScene scene;
    Names before;
    AddNumbered(scene, before, 0, 40);
    RecordingBehaviour& adder = scene.Add("X", 0);
    before.push_back("X");
    AddNumbered(scene, before, 40, 400);
    static Names s_Added;
    s_Added.clear();
    for (int i = 0; i < 300; ++i)
        s_Added.push_back("n" + std::to_string(i));
    adder.userData = &scene;
    adder.onCall = [](RecordingBehaviour& self, RecordingBehaviour::Kind) {
        if (self.calls[RecordingBehaviour::kUpdate] != 1)
            return;
        BehaviourScene& s = *static_cast<BehaviourScene*>(self.userData);
        for (const std::string& name : s_Added)
            s.Add(name.c_str(), 0);
    };
    EXPECT_EQ(before, scene.Pass());
    Names all = before;
    all.insert(all.end(), s_Added.begin(), s_Added.end());
    EXPECT_EQ(all, scene.Pass());
    EXPECT_EQ(all, scene.Pass());
}

// Three frames over behaviours in five buckets, each driven by a different
// mix of managers. A pass that held any block while it calls would show in
// the snapshot taken inside the calls; one that kept a block, after them.
TEST(BehaviourManagers, EachManagerCallsItsOwnOperationWithoutAllocating)
{
    static const char* const kNames[] = { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" };
    BehaviourScene scene;
    struct Watch
    {
        AllocationSnapshot before;
        int32_t allocatingCalls = 0;
    } watch;
    for (int i = 0; i < 10; ++i)
    {
        // Kinds 1 to 7 in turn: every mix of the three managers.
        RecordingBehaviour& behaviour = scene.Add(kNames[i], (i % 5) * 10 - 20, static_cast<uint32_t>(i % 7 + 1));
        behaviour.log = nullptr;
        behaviour.userData = &watch;
        behaviour.onCall = [](RecordingBehaviour& self, RecordingBehaviour::Kind) {
            Watch& w = *static_cast<Watch*>(self.userData);
            if (!(TakeAllocationSnapshot() == w.before))
                ++w.allocatingCalls;
        };
    }
    DeletionThreadPause pause;
    watch.before = TakeAllocationSnapshot();
    const int kFrames = 3;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        GetFixedBehaviourManager().Update();
        GetFixedBehaviourManager().Update();
        GetBehaviourManager().Update();
        GetLateBehaviourManager().Update();
        // Nothing registers with it.
        GetUpdateManager().Update();
    }
    EXPECT_TRUE(TakeAllocationSnapshot() == watch.before);
    EXPECT_EQ(0, watch.allocatingCalls);
    const int32_t expectedPerFrame[RecordingBehaviour::kKindCount] = { 1, 2, 1 };
    for (int i = 0; i < 10; ++i)
        for (int kind = 0; kind < RecordingBehaviour::kKindCount; ++kind)
        {
            const bool driven = ((i % 7 + 1) >> kind & 1) != 0;
            EXPECT_EQ(driven ? kFrames * expectedPerFrame[kind] : 0, scene[kNames[i]].calls[kind]) << kNames[i] << " kind " << kind;
        }
}
}
