#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Analytics/CloudServices/CloudServicesTestSupport.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Analytics/CloudServices/SessionEventManager.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/FileUtilities.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
struct SessionSeen
{
    uint64_t sessionId;
    std::string folderName;
    size_t events;
};

struct RecordingListener : IDataProducerListener
{
    void OnSessionCreated(SessionContainer* session) override { created.push_back(See(*session)); }
    void OnSessionReady(SessionContainer* session) override
    {
        ready.push_back(See(*session));
        session->dispatching = takeSessions;
    }
    static SessionSeen See(const SessionContainer& s) { return { s.sessionId, s.folderName.c_str(), s.events.size() }; }

    bool takeSessions = false;
    std::vector<SessionSeen> created, ready;
};

double s_Now = 0;
double ManualClock() { return s_Now; }

class SessionQueue : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousClock = SetTimeSinceStartupSource(&ManualClock);
        s_Now = 0;
        ASSERT_TRUE(manager.Init(core::string(folder.Path().c_str()), &jobs));
        manager.SetListener(&listener);
    }
    void TearDown() override { SetTimeSinceStartupSource(m_PreviousClock); }

    void Start(int32_t maxEvents, int32_t timeout = 1000, const char* header = "{\"h\":1}")
    {
        ASSERT_TRUE(manager.StartSession(core::string(header), maxEvents, timeout));
    }
    bool Queue(const char* text, uint32_t flags = 0, int32_t kind = 0, const char* url = "")
    {
        SessionEvent* event = SessionEvent::Create();
        event->text = text;
        event->flags = flags;
        event->kind = kind;
        event->url = url;
        const bool queued = manager.QueueEvent(event);
        event->Release();
        return queued;
    }
    std::string File(const std::string& sessionFolder, const char* name) { return ReadRawFile(folder / sessionFolder + "/" + name); }

    TemporaryFolder folder;
    ManualJobScheduler jobs;
    RecordingListener listener;
    SessionEventManager manager;

private:
    TimeSinceStartupSource m_PreviousClock = nullptr;
};
} // namespace

TEST_F(SessionQueue, AFullSessionFinishesAndTheNextEventStartsANewOne)
{
    Start(3);
    for (const char* text : { "{\"a\":1}", "{\"a\":2}", "{\"a\":3}", "{\"a\":4}" })
        ASSERT_TRUE(Queue(text));
    EXPECT_EQ(4, jobs.RunAll());
    ASSERT_EQ(1u, listener.ready.size());
    const SessionSeen& first = listener.ready[0];
    EXPECT_EQ(3u, first.events);
    EXPECT_EQ("{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n", File(first.folderName, "e"));
    EXPECT_EQ("{\"h\":1}", File(first.folderName, "s"));
    EXPECT_FALSE(RawPathExists(folder / first.folderName + "/g"));

    SessionContainer& second = manager.GetSlot(manager.GetCurrentSlot());
    EXPECT_EQ(1u, second.events.size());
    EXPECT_NE(first.sessionId, second.sessionId);
    EXPECT_EQ(static_cast<uint64_t>(second.startTime) * 100000 + second.counter, second.sessionId);
    EXPECT_EQ(static_cast<uint16_t>(first.sessionId % 100000 + 1), second.counter);
}

TEST_F(SessionQueue, AMaximumOfZeroFinishesEverySessionAtItsFirstEvent)
{
    Start(0);
    ASSERT_TRUE(Queue("{}"));
    ASSERT_TRUE(Queue("{}"));
    jobs.RunAll();
    EXPECT_EQ(2u, listener.ready.size());
}

TEST_F(SessionQueue, AFirstEventThatAsksToBeSavedWritesTheFolderAtOnce)
{
    Start(10);
    ASSERT_TRUE(Queue("{\"x\":1}", kSessionEventSaveSession));
    jobs.RunAll();
    ASSERT_EQ(1u, listener.created.size());
    EXPECT_TRUE(listener.ready.empty());
    const std::string name = listener.created[0].folderName;
    EXPECT_EQ("{\"h\":1}", File(name, "s"));
    EXPECT_EQ("(2){\"x\":1}\n", File(name, "e"));
    struct stat status;
    ASSERT_EQ(0, stat((folder / name + "/e").c_str(), &status));
    EXPECT_EQ(0600u, status.st_mode & 0777);
    ASSERT_EQ(0, stat((folder / name).c_str(), &status));
    EXPECT_EQ(0700u, status.st_mode & 0777);
}

TEST_F(SessionQueue, GroupsDecideWhichEventsShareASession)
{
    Start(10);
    ASSERT_TRUE(Queue("{\"c\":1}"));
    ASSERT_TRUE(Queue("{\"line\":1}", 0, kSessionEventLineForm)); // finishes the configured-form session
    ASSERT_TRUE(Queue("{\"raw\":1}", 0, kSessionEventRawRequest, "http://127.0.0.1/a"));
    ASSERT_TRUE(Queue("{\"raw\":2}", 0, kSessionEventRawRequest, "http://127.0.0.1/b"));
    jobs.RunAll();
    ASSERT_EQ(3u, listener.ready.size());
    EXPECT_EQ("{\"c\":1}\n", File(listener.ready[0].folderName, "e"));
    EXPECT_FALSE(RawPathExists(folder / listener.ready[0].folderName + "/g"));
    EXPECT_EQ("2", File(listener.ready[1].folderName, "g"));
    EXPECT_EQ("3|http://127.0.0.1/a", File(listener.ready[2].folderName, "g"));
    ASSERT_TRUE(manager.StopSession()); // the second raw request's session is written out
    EXPECT_EQ(3u, listener.ready.size());
    std::vector<std::string> groups;
    PathSet folders;
    GetFolderContentsAtPath(core::string(folder.Path().c_str()), folders, kPathAbsolute);
    for (const core::string& path : folders)
        if (RawPathExists(std::string(path.c_str()) + "/g"))
            groups.push_back(ReadRawFile(std::string(path.c_str()) + "/g"));
    EXPECT_EQ(1, std::count(groups.begin(), groups.end(), std::string("3|http://127.0.0.1/b")));
}

TEST_F(SessionQueue, WithNoFreeContainerAnEventNeedingANewSessionIsDropped)
{
    listener.takeSessions = true; // the dispatcher holds every finished session
    Start(1);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Queue("{}"));
    jobs.RunAll();
    EXPECT_EQ(4u, listener.ready.size());
    EXPECT_EQ(SessionEventManager::kNoSlot, manager.GetCurrentSlot());
}

TEST_F(SessionQueue, AnEmptyHeaderStillNamesTheFolder)
{
    Start(1, 1000, "");
    ASSERT_TRUE(Queue("{}"));
    jobs.RunAll();
    ASSERT_EQ(1u, listener.ready.size());
    EXPECT_EQ(std::to_string(listener.ready[0].sessionId) + ".2a9a86b7", listener.ready[0].folderName);
}

TEST_F(SessionQueue, TheTimeoutFinishesTheSessionOnlyWhenRunningAndDue)
{
    Start(10, 300);
    ASSERT_TRUE(Queue("{}"));
    jobs.RunAll();
    manager.UpdateTimer(); // the timer starts when first seen: t = 0
    s_Now = 299.5;
    manager.UpdateTimer();
    EXPECT_EQ(0u, jobs.Pending());
    s_Now = 300;
    manager.UpdateTimer();
    EXPECT_EQ(1u, jobs.Pending());
    jobs.RunAll();
    EXPECT_EQ(1u, listener.ready.size());
    manager.UpdateTimer(); // disarmed
    EXPECT_EQ(0u, jobs.Pending());

    // A new session arms it again; paused, the timer does not run.
    ASSERT_TRUE(Queue("{}"));
    jobs.RunAll();
    manager.UpdateTimer();
    ASSERT_TRUE(manager.PauseSession(false));
    s_Now = 1000;
    manager.UpdateTimer();
    EXPECT_EQ(0u, jobs.Pending());
    EXPECT_EQ(1u, listener.ready.size());
}

TEST_F(SessionQueue, StoppingWritesOutTheFillingSession)
{
    // No add job pending: finished at once by the caller, not offered.
    Start(10);
    ASSERT_TRUE(Queue("{\"n\":1}"));
    jobs.RunAll();
    ASSERT_NE(SessionEventManager::kNoSlot, manager.GetCurrentSlot());
    ASSERT_TRUE(manager.StopSession());
    EXPECT_EQ(SessionEventManager::kNoSlot, manager.GetCurrentSlot());
    EXPECT_TRUE(listener.ready.empty());
    PathSet folders;
    GetFolderContentsAtPath(core::string(folder.Path().c_str()), folders, kPathAbsolute);
    ASSERT_EQ(1u, folders.size());
    EXPECT_EQ("{\"n\":1}\n", ReadRawFile(std::string(folders.begin()->c_str()) + "/e"));

    // Jobs still pending when it stops: the last of them writes it out.
    ASSERT_TRUE(manager.StartSession(core::string("{}"), 10, 1000));
    ASSERT_TRUE(Queue("{\"n\":2}"));
    ASSERT_TRUE(Queue("{\"n\":3}"));
    ASSERT_TRUE(manager.StopSession());
    EXPECT_FALSE(Queue("{\"n\":4}")); // idle: refused
    jobs.RunAll();
    EXPECT_EQ(SessionEventManager::kNoSlot, manager.GetCurrentSlot());
    folders.clear();
    GetFolderContentsAtPath(core::string(folder.Path().c_str()), folders, kPathAbsolute);
    EXPECT_EQ(2u, folders.size());
    EXPECT_TRUE(listener.ready.empty());
}

TEST_F(SessionQueue, AnEventThatCannotBePostedIsNotKept)
{
    Start(10);
    jobs.running = false;
    SessionEvent* event = SessionEvent::Create();
    EXPECT_FALSE(manager.QueueEvent(event));
    EXPECT_EQ(1, event->refCount.load());
    event->Release();
    jobs.running = true;
    ASSERT_TRUE(Queue("{}", kSessionEventFinishSession));
    jobs.RunAll();
    EXPECT_EQ(1u, listener.ready.size()); // the pending count was given back
}
