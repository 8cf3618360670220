#include <gtest/gtest.h>
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Time/TimeTestSupport.h"

namespace
{
typedef std::vector<std::string> Names;

// A fresh delayed-call manager in slot 8 for the scope's life; destroying it
// clears it.
class ScopedDelayedCallManager : public ScopedGlobalManager<DelayedCallManager>
{
public:
    ScopedDelayedCallManager() : ScopedGlobalManager(kDelayedCallManagerSlot, &TypeRecords::DelayedCallManager) {}
};

TestObject* MakeTestObject()
{
    return static_cast<TestObject*>(Object::Produce(TestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
}

class DelayedCallScene;

// What a test schedules: a call that logs "<tag>@<pass>" when it runs and
// "<tag>.cleanup@<pass>" when its clean-up runs.
struct Schedule
{
    const char* tag;
    uint32_t mode;
    float delay;
    float repeatRate = 0;
    // What the callback returns.
    int result = 0;
    bool withCleanup = true;
    // Bound to the second object, which a test may destroy.
    bool onOther = false;
    // Run by the callback after logging, and by the clean-up.
    void (*onRun)(DelayedCallScene& scene) = nullptr;
    void (*onCleanup)(DelayedCallScene& scene) = nullptr;
    // Scheduled with the object at hand rather than by ID alone.
    bool known = false;
};

struct Probe
{
    DelayedCallScene* scene;
    Schedule schedule;
};

// A manual clock, a fresh time manager (reset at 0) and delayed-call manager,
// and two test objects the calls are bound to.
class DelayedCallScene
{
public:
    DelayedCallScene() = default;
    DelayedCallScene(const DelayedCallScene&) = delete;
    DelayedCallScene& operator=(const DelayedCallScene&) = delete;
    ~DelayedCallScene()
    {
        DestroyObjectImmediate(InstanceIDToObject(m_ObjectID));
        DestroyObjectImmediate(InstanceIDToObject(m_OtherID));
    }

    void Add(const Schedule& schedule)
    {
        m_Probes.push_back(Probe{ this, schedule });
        const int32_t objectID = schedule.onOther ? m_OtherID : m_ObjectID;
        DelayedCallCleanup cleanup = schedule.withCleanup ? &Cleanup : nullptr;
        if (schedule.known)
            m_Calls->CallDelayedOn(*InstanceIDToObject(objectID), &Run, &m_Probes.back(), cleanup, schedule.mode, schedule.delay, schedule.repeatRate);
        else
            m_Calls->CallDelayed(&Run, objectID, &m_Probes.back(), cleanup, schedule.mode, schedule.delay, schedule.repeatRate);
    }

    // Cancels the calls of the tag (bound to the first object).
    void Cancel(const char* tag)
    {
        std::string wanted = tag;
        m_Calls->CancelCallDelayed(m_ObjectID, &Run, &IsTagged, &wanted);
    }

    bool Has(const char* tag)
    {
        std::string wanted = tag;
        return m_Calls->HasDelayedCall(m_ObjectID, &Run, &IsTagged, &wanted);
    }

    void DestroyOther() { DestroyObjectImmediate(Other()); }
    Object* Other() const { return InstanceIDToObject(m_OtherID); }
    int32_t ObjectID() const { return m_ObjectID; }
    DelayedCallManager& Manager() { return *m_Calls.operator->(); }

    // Frame N with the player loop's passes: the frame clock advances by
    // `advance` seconds of the platform clock (a reset's first frame holds
    // at 0, the frame after it advances 0.02).
    void Frame(double advance = 0.3)
    {
        ++m_Frame;
        m_Clock.Advance(advance);
        m_Time->Update();
        Pass("start", kDelayedCallFrameStart);
        while (m_Time->StepFixedTime())
            Pass("fixed", kDelayedCallFixedStep);
        Pass("update", kDelayedCallFrame);
        Pass("late", kDelayedCallFrame);
        Pass("end", kDelayedCallEndOfFrame);
    }

    void ClearAll()
    {
        m_Where = "clear";
        m_Calls->ClearAll();
    }

    Names log;

    static int Run(Object*, void* userData)
    {
        Probe& probe = *static_cast<Probe*>(userData);
        probe.scene->Log(probe.schedule.tag, "@");
        if (probe.schedule.onRun != nullptr)
            probe.schedule.onRun(*probe.scene);
        return probe.schedule.result;
    }

private:
    void Pass(const char* name, uint32_t mask)
    {
        m_Where = "f" + std::to_string(m_Frame) + "." + name;
        m_Calls->Update(mask);
    }

    void Log(const char* tag, const char* what) { log.push_back(std::string(tag) + what + m_Where); }

    static void Cleanup(void* userData)
    {
        Probe& probe = *static_cast<Probe*>(userData);
        probe.scene->Log(probe.schedule.tag, ".cleanup@");
        if (probe.schedule.onCleanup != nullptr)
            probe.schedule.onCleanup(*probe.scene);
    }

    static bool IsTagged(void* userData, void* matcherData)
    {
        return static_cast<Probe*>(userData)->schedule.tag == *static_cast<std::string*>(matcherData);
    }

    // Stable addresses: the calls point at their probes. Declared before the
    // manager, so a clean-up run when it is destroyed still finds them.
    std::deque<Probe> m_Probes;
    int m_Frame = 0;
    std::string m_Where = "setup";
    ManualClock m_Clock;
    ScopedTimeManager m_Time;
    ScopedDelayedCallManager m_Calls;
    const int32_t m_ObjectID = MakeTestObject()->GetInstanceID();
    const int32_t m_OtherID = MakeTestObject()->GetInstanceID();
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each case schedules its calls before frame 1, runs its frames, then clears
// the manager: the log shows where every callback and clean-up ran.
TEST(DelayedCalls, PassesRunEachCallWhereItsModeTimeAndFrameSay)
{
    struct Case
    {
        const char* what;
        std::vector<Schedule> schedules;
        int frames;
        Names expected;
    };
    const Case cases[] = {
        // B is due at once and sorts after the running A, so the pass would
        // reach it (C shows the pass goes on) but for the rule.
        { "a due call scheduled during a pass waits for the next pass with its bit",
            { { "A", 2, 0, 0, 0, false, false, [](DelayedCallScene& t) { t.Add({ "B", 2, 0 }); } }, { "C", 2, 0 } }, 1,
            { "A@f1.update", "C@f1.update", "B@f1.late" } },
        { "equal times keep scheduling order", { { "C", 2, 0 }, { "A", 2, -1 }, { "B", 2, 0 } }, 1,
            { "A@f1.update", "C@f1.update", "B@f1.update" } },
        { "mode 10 delay 0 in frame N runs in frame N+1 after Update",
            { { "A", 2, 0, 0, 1, true, false, [](DelayedCallScene& t) { t.Add({ "B", 10, 0, 0, 1 }); } } }, 2,
            { "A@f1.update", "A.cleanup@f1.update", "B@f2.update", "B.cleanup@f2.update" } },
        { "cancelling the call that would run next skips it",
            { { "A", 2, 0, 0, 1, true, false, [](DelayedCallScene& t) { t.Cancel("B"); } }, { "B", 2, 0, 0, 1 }, { "C", 2, 0, 0, 1 } }, 1,
            { "A@f1.update", "B.cleanup@f1.update", "A.cleanup@f1.update", "C@f1.update", "C.cleanup@f1.update" } },
        { "a 0.5 s invoke runs in the first pass of its bits whose clock has passed",
            { { "fixed or frame", 3, 0.5f, 0, 1 }, { "frame only", 2, 0.5f, 0, 1 }, { "fixed only", 1, 0.5f, 0, 1 } }, 4,
            { "fixed or frame@f4.fixed", "fixed or frame.cleanup@f4.fixed", "fixed only@f4.fixed", "fixed only.cleanup@f4.fixed",
                "frame only@f4.update", "frame only.cleanup@f4.update" } },
        // Calls due no earlier than the last one of their kind are kept
        // apart from the rest (s1 to s3 here); a pass still meets them all
        // in one order.
        { "calls of every delay run in the order of time, then of scheduling",
            { { "q1", 2, 0 }, { "s1", 2, -1 }, { "q2", 2, 0 }, { "s2", 2, -0.5f }, { "q3", 2, 0.1f }, { "s3", 2, 0.05f } }, 3,
            { "s1@f1.update", "s2@f1.update", "q1@f1.update", "q2@f1.update", "s3@f3.update", "q3@f3.update" } },
        { "a repeating call whose next time sorts before the pass's next call waits for the next pass",
            { { "R", 2, -1, 0.5f }, { "N", 2, 0 } }, 2, { "R@f1.update", "N@f1.update", "R@f1.late", "R@f2.update", "R.cleanup@clear" } },
        { "a repeating call lagging 1 s moves one rate per pass", { { "R", 3, -1, 0.1f } }, 2,
            { "R@f1.fixed", "R@f1.update", "R@f1.late", "R@f2.fixed", "R@f2.update", "R@f2.late", "R.cleanup@clear" } },
        { "callback results 0 and 1, with and without clean-up",
            { { "zero", 2, 0, 0, 0 }, { "one", 2, 0, 0, 1 }, { "one, none", 2, 0, 0, 1, false } }, 1,
            { "zero@f1.update", "one@f1.update", "one.cleanup@f1.update", "one, none@f1.update" } },
        { "a destroyed object's call is dropped with its clean-up",
            { { "A", 2, 0, 0, 0, false, false, [](DelayedCallScene& t) { t.DestroyOther(); } }, { "B", 2, 0, 0, 1, true, true } }, 1,
            { "A@f1.update", "B.cleanup@f1.update" } },
        { "so is one scheduled with its object at hand, while another object at hand still runs",
            { { "A", 2, 0, 0, 0, false, false, [](DelayedCallScene& t) { t.DestroyOther(); } },
                { "B", 2, 0, 0, 1, true, true, nullptr, nullptr, true }, { "C", 2, 0, 0, 1, true, false, nullptr, nullptr, true } },
            1, { "A@f1.update", "B.cleanup@f1.update", "C@f1.update", "C.cleanup@f1.update" } },
        { "a NaN delay or repeat time never runs and keeps the order of the others",
            { { "never", 2, kNaN }, { "late", 2, 0, 0, 1 }, { "early", 2, -1, 0, 1 }, { "repeat", 2, 0, kNaN } }, 3,
            { "early@f1.update", "early.cleanup@f1.update", "late@f1.update", "late.cleanup@f1.update", "repeat@f1.update",
                "never.cleanup@clear", "repeat.cleanup@clear" } },
        { "clearing takes each call out before running it and clears calls added meanwhile",
            { { "X", 2, 5 },
                { "Y", 66, 1, 0, 0, true, false,
                    [](DelayedCallScene& t) {
                        t.Cancel("X");
                        t.Add({ "Z", 2, 0 });
                        t.Add({ "W", 66, 0 });
                    } },
                { "V", 64, 2 } },
            0,
            { "Y@clear", "X.cleanup@clear", "Y.cleanup@clear", "Z.cleanup@clear", "W@clear", "W.cleanup@clear", "V@clear",
                "V.cleanup@clear" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DelayedCallScene scene;
        for (const Schedule& schedule : c.schedules)
            scene.Add(schedule);
        for (int frame = 0; frame < c.frames; ++frame)
            scene.Frame();
        scene.ClearAll();
        EXPECT_EQ(c.expected, scene.log);
    }
}

// A call the queue takes is written into its free slot at once, or, when the
// ring is full, placed after it grows. Each case's call is scheduled from a
// running pass behind 63 and behind 64 next-frame calls (the ring's 64 slots
// less the one the pass keeps): the one that fills the ring takes the general
// way, the other the direct one, and both must run alike.
const Schedule* s_Joining = nullptr;
int s_QueuedBefore = 0;

TEST(DelayedCalls, ACallWrittenIntoAFreeQueueSlotRunsAsOneQueuedAfterGrowth)
{
    struct Case
    {
        const char* what;
        Schedule schedule;
        Names expected;
    };
    const Case cases[] = {
        { "not before the next frame", { "X", 10, 0, 0, 1 }, { "X@f2.update", "X.cleanup@f2.update" } },
        { "repeating", { "X", 2, 0, 0.01f }, { "X@f1.late", "X@f2.update", "X@f2.late", "X@f3.update", "X@f3.late", "X.cleanup@clear" } },
        { "at the frame's start", { "X", 4, 0, 0, 1 }, { "X@f2.start", "X.cleanup@f2.start" } },
        { "once its object is gone", { "X", 2, 0, 0, 1, true, true, nullptr, nullptr, true }, { "X.cleanup@f1.late" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Names logs[2];
        for (int queuedBefore : { 63, 64 })
        {
            DelayedCallScene scene;
            s_Joining = &c.schedule;
            s_QueuedBefore = queuedBefore;
            scene.Add({ "T", 2, 0, 0, 0, false, false, [](DelayedCallScene& t) {
                           for (int i = 0; i < s_QueuedBefore; ++i)
                               t.Add({ "filler", 2, 0, 0, 0, false });
                           t.Add(*s_Joining);
                           if (s_Joining->onOther)
                               t.DestroyOther();
                       } });
            for (int frame = 0; frame < 3; ++frame)
                scene.Frame();
            scene.ClearAll();
            for (const std::string& entry : scene.log)
                if (entry.compare(0, 1, "X") == 0)
                    logs[queuedBefore - 63].push_back(entry);
        }
        EXPECT_EQ(c.expected, logs[0]);
        EXPECT_EQ(logs[0], logs[1]);
    }
}

int ReturnZero(Object*, void*)
{
    return 0;
}

// Matching by object, callback and user data. A clean-up that cancels
// further calls runs after the walk that removed its own call, so the walk
// never holds a removed neighbour.
TEST(DelayedCalls, CancelsAndChecksMatchObjectCallbackAndUserData)
{
    DelayedCallScene scene;
    scene.Add({ "A", 2, 1, 0, 0, true, false, nullptr, [](DelayedCallScene& t) { t.Cancel("B"); } });
    scene.Add({ "B", 2, 1 });
    scene.Add({ "C", 2, 1 });
    scene.Add({ "C on other", 2, 1, 0, 0, true, true });
    EXPECT_TRUE(scene.Has("A"));
    EXPECT_FALSE(scene.Has("C on other"));

    scene.Cancel("A");
    EXPECT_EQ((Names{ "A.cleanup@setup", "B.cleanup@setup" }), scene.log);
    EXPECT_FALSE(scene.Has("A"));
    EXPECT_FALSE(scene.Has("B"));
    EXPECT_TRUE(scene.Has("C"));

    // The pair matches either callback, of that object only.
    DelayedCallManager& manager = scene.Manager();
    manager.CallDelayed(&ReturnZero, scene.ObjectID(), nullptr, nullptr, 2, 1, 0);
    EXPECT_TRUE(manager.HasDelayedCall(scene.ObjectID(), &ReturnZero, nullptr, nullptr));
    scene.log.clear();
    manager.CancelCallDelayedPair(scene.ObjectID(), &ReturnZero, &DelayedCallScene::Run);
    EXPECT_EQ((Names{ "C.cleanup@setup" }), scene.log);
    EXPECT_FALSE(manager.HasDelayedCall(scene.ObjectID(), &ReturnZero, nullptr, nullptr));
    scene.log.clear();
    scene.ClearAll();
    EXPECT_EQ((Names{ "C on other.cleanup@clear" }), scene.log);
}

// Forty next-frame calls, each scheduling two more while the pass runs: the
// calls waiting for the next frame outgrow their store while the pass still
// holds its place among the first forty. Some cancel a call scheduled just
// before them; two schedule a timed call, after which the next-frame calls
// are kept apart from it. Every call still runs once, in the order of time,
// then of scheduling.
struct Chain
{
    DelayedCallManager* manager;
    int32_t objectID;
    std::deque<std::pair<Chain*, int> > calls;
    std::vector<int> ran;

    void Add(int id, float delay)
    {
        calls.push_back({ this, id });
        manager->CallDelayed(&Run, objectID, &calls.back(), nullptr, kDelayedCallFrame | kDelayedCallNextFrameOnly, delay, 0);
    }
    static bool IsCall(void* userData, void* id) { return static_cast<std::pair<Chain*, int>*>(userData)->second == *static_cast<int*>(id); }
    static int Run(Object*, void* userData)
    {
        const auto [chain, id] = *static_cast<std::pair<Chain*, int>*>(userData);
        chain->ran.push_back(id);
        if (id >= 40)
            return 0;
        chain->Add(1000 + 2 * id, 0);
        chain->Add(1001 + 2 * id, 0);
        if (id % 8 == 7)
        {
            int cancelled = 1001 + 2 * (id - 1);
            chain->manager->CancelCallDelayed(chain->objectID, &Run, &IsCall, &cancelled);
        }
        if (id == 36 || id == 38)
            chain->Add(5000 + id, 1.0f);
        return 0;
    }
};

TEST(DelayedCalls, CallsScheduledWhileAPassRunsKeepTheirOrderAsTheirStoreGrows)
{
    DelayedCallScene scene;
    Chain chain{ &scene.Manager(), scene.ObjectID(), {}, {} };
    std::vector<int> expected;
    for (int id = 0; id < 40; ++id)
    {
        chain.Add(id, 0);
        expected.push_back(id);
    }
    for (int id = 0; id < 40; ++id)
    {
        expected.push_back(1000 + 2 * id);
        if (id % 8 != 6)
            expected.push_back(1001 + 2 * id);
    }
    expected.push_back(5036);
    expected.push_back(5038);
    for (int frame = 0; frame < 8; ++frame)
    {
        scene.Frame();
        if (frame == 1)
        {
            EXPECT_EQ(std::vector<int>(expected.begin(), expected.end() - 2), chain.ran);
        }
    }
    EXPECT_EQ(expected, chain.ran);
    scene.ClearAll();
}

// The object goes in the first pass of bit 1 or 2 whose clock has passed the
// delay, or when the manager is cleared before.
TEST(DelayedCalls, DestroyObjectDelayedDestroysAtItsTimeOrWhenCleared)
{
    {
        DelayedCallScene scene;
        DestroyObjectDelayed(scene.Other(), 0.5f);
        DestroyObjectDelayed(nullptr, 0.5f);
        for (int frame = 0; frame < 3; ++frame)
            scene.Frame();
        EXPECT_NE(nullptr, scene.Other());
        scene.Frame();
        EXPECT_EQ(nullptr, scene.Other());
    }
    {
        DelayedCallScene scene;
        DestroyObjectDelayed(scene.Other(), 100.0f);
        scene.Frame();
        EXPECT_NE(nullptr, scene.Other());
        scene.ClearAll();
        EXPECT_EQ(nullptr, scene.Other());
    }
}
}
