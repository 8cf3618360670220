/*
 * Runs a real DataDispatcher and WWWRestClient against a temporary archive folder, with jobs, web
 * requests and the startup clock under the tests' control, so nothing depends on threads, a
 * network or sleeping. A test writes session folders, calls Start to run the first walk, and then
 * alternates between checking the open request and answering it. Each answer runs one frame:
 * Update polls the client and the queued jobs run, which leaves the next request open or a wait in
 * place.
 */
#include <gtest/gtest.h>
#include <ctime>
#include <string>
#include "Platform/Host/TimeSinceStartup.h"
#include "Runtime/Analytics/CloudServices/CloudServicesTestSupport.h"
#include "Runtime/Analytics/CloudServices/DataDispatcher.h"
#include "Runtime/Analytics/CloudServices/WWWRestClient.h"
#include "Runtime/Core/Hashing/SpookyHash.h"
#include "Runtime/Core/Utilities/Hash128.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
// The clock source is installed as a plain function, so its time is kept at file scope and SetUp
// puts it back to 0.
double s_Clock = 0;
double TestClock() { return s_Clock; }

const char kObjectUrl[] = "http://127.0.0.1/events";
const char kLineUrl[] = "http://127.0.0.1/lines";

std::string HeaderOf(const ScriptedWWW* request, const char* name)
{
    for (const auto& header : request->sentHeaders)
        if (header.first == name)
            return header.second;
    // Lets a missing header be told apart from one with an empty value.
    return "(none)";
}

// A folder name for a session started the given seconds ago.
std::string SessionName(uint32_t secondsAgo, uint32_t counter)
{
    // Uses the real time, because expiry is measured with std::time and not with the test clock. A
    // start of 1700000000 and counter 1 give the id 170000000000001; counters must stay below
    // 100000 to leave the start intact.
    const uint64_t start = static_cast<uint64_t>(std::time(nullptr)) - secondsAgo;
    return std::to_string(start * 100000 + counter) + ".00000000";
}

class Dispatcher : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousClock = SetTimeSinceStartupSource(&TestClock);
        s_Clock = 0;
        config.objectFormUrl = kObjectUrl;
        config.lineFormUrl = kLineUrl;
        // Leaves the dispatcher idle, so a test can still change config before Start. Fields not
        // set here keep the defaults of DispatchConfig, which several tests rely on.
        ASSERT_TRUE(dispatcher.Init(core::string(archive.Path().c_str()), buffer, sizeof(buffer), &jobs));
    }
    void TearDown() override { SetTimeSinceStartupSource(m_PreviousClock); }

    // On a dispatcher that is already running, Configure posts no walk; a test that adds folders
    // later has to call RequestDispatch.
    void Start()
    {
        ASSERT_TRUE(dispatcher.Configure(&config));
        jobs.RunAll();
    }
    // The newest request when it is still waiting for its answer.
    ScriptedWWW* Open() { return requests.Last() != nullptr && !requests.Last()->done ? requests.Last() : nullptr; }
    // Answers the open request, then runs a frame and the jobs it posts.
    void Answer(const char* headers, const char* error = nullptr)
    {
        ScriptedWWW* request = Open();
        // A failure here ends this helper, not the calling test.
        ASSERT_NE(nullptr, request);
        request->headers = headers;
        request->hasError = error != nullptr;
        request->error = error != nullptr ? error : "";
        request->done = true;
        Frame();
    }
    void Frame()
    {
        dispatcher.Update();
        jobs.RunAll();
    }
    // Takes the absolute startup time, not a step from the present one.
    void AdvanceTo(double seconds)
    {
        s_Clock = seconds;
        Frame();
    }

    // Destruction runs in reverse order, so the dispatcher goes before the client it points to,
    // and both go before the scripted requests, the job queue and the folder.
    TemporaryFolder archive;
    ManualJobScheduler jobs;
    ScriptedWebRequests requests;
    WWWRestClient client;
    DataDispatcher dispatcher{ &client };
    DispatchConfig config;
    char buffer[2048];

private:
    TimeSinceStartupSource m_PreviousClock = nullptr;
};

const char k204[] = "HTTP/1.1 204 No Content\r\n";
const char k500[] = "HTTP/1.1 500 Internal Server Error\r\n";
} // namespace

// Neither the event limit nor the protocol is set, so the defaults give one event per request in
// the object form.
TEST_F(Dispatcher, WithTheDefaultsEachEventIsARequestOfItsOwn)
{
    const std::string name = SessionName(10, 1);
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), name, "{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n", "{\"h\":1}", nullptr));
    Start();
    for (int i = 1; i <= 3; ++i)
    {
        SCOPED_TRACE(i);
        ScriptedWWW* request = Open();
        ASSERT_NE(nullptr, request);
        EXPECT_EQ(kObjectUrl, request->url);
        const std::string body = "{\"header\":{\"h\":1},\"events\":[{\"a\":" + std::to_string(i) + "}]}";
        EXPECT_EQ(body, request->sentBody);
        EXPECT_EQ("1", HeaderOf(request, "event_count"));
        EXPECT_EQ("1", HeaderOf(request, "data_retry_count"));
        EXPECT_EQ("*/*", HeaderOf(request, "Accept"));
        EXPECT_EQ("application/json", HeaderOf(request, "Content-Type"));
        // Hashes the expected body, so the id is checked against the bytes sent and not against a
        // fixed value.
        Hash128 hash;
        SpookyHash128(body.data(), body.size(), &hash.u64[0], &hash.u64[1]);
        EXPECT_EQ(Hash128ToString(hash).c_str(), HeaderOf(request, "data_block_id"));
        Answer(k204);
    }
    // The third answer leaves the session empty: its folder is deleted and no further request
    // follows.
    EXPECT_EQ(3u, requests.made.size());
    EXPECT_FALSE(RawPathExists(archive / name));
    EXPECT_TRUE(dispatcher.IsReady());
}

TEST_F(Dispatcher, FailuresWaitOnTheRetryScheduleAndClientErrorsAreDropped)
{
    config.retryIntervals = { 5, 30, 120 };
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), SessionName(10, 1), "{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n{\"a\":4}\n{\"a\":5}\n", "", nullptr));
    Start();
    // 500: 30 s, then 120 s, then 120 s (the first retry waits the second entry).
    double now = 0;
    uint32_t attempt = 1;
    for (uint32_t wait : { 30u, 120u, 120u })
    {
        SCOPED_TRACE(wait);
        Answer(k500, "500 Internal Server Error");
        EXPECT_EQ(wait, dispatcher.GetWaitSeconds());
        // One second short of the wait, the number of requests must not have changed.
        AdvanceTo(now + wait - 1);
        EXPECT_EQ(attempt, requests.made.size());
        now += wait;
        AdvanceTo(now);
        ASSERT_EQ(++attempt, requests.made.size());
        EXPECT_EQ(std::to_string(attempt), HeaderOf(Open(), "data_retry_count"));
    }
    Answer(k204); // a success resets the schedule and sends the next batch at once
    ASSERT_EQ(attempt + 1, requests.made.size());
    EXPECT_EQ("{\"events\":[{\"a\":2}]}", Open()->sentBody);
    Answer(k500, "500 Internal Server Error");
    // 30 again and not 120, because the success put the schedule back to its start.
    EXPECT_EQ(30u, dispatcher.GetWaitSeconds());
    AdvanceTo(now + 30);

    // 404 drops the batch, the next goes at once; 429 and 408 wait.
    struct Case { const char* status; bool retried; };
    const Case cases[] = { { "HTTP/1.1 429 Too Many Requests\r\n", true }, { "HTTP/1.1 408 Request Timeout\r\n", true }, { "HTTP/1.1 404 Not Found\r\n", false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        const std::string body = Open()->sentBody;
        const size_t before = requests.made.size();
        // No transport error is given, so the status line alone has to decide between waiting and
        // dropping.
        Answer(c.status);
        EXPECT_EQ(c.retried, dispatcher.GetWaitSeconds() != 0);
        EXPECT_EQ(c.retried ? before : before + 1, requests.made.size());
        if (c.retried)
        {
            // The clock stands at 300 when the loop begins and now at 270, so the first jump goes
            // to 470. That is 170 seconds on, past the longest interval of 120.
            now += 200;
            AdvanceTo(now);
            ASSERT_EQ(before + 1, requests.made.size());
            EXPECT_EQ(body, Open()->sentBody);
        }
    }
    // The second event was dropped by the 404 without having been accepted.
    EXPECT_EQ("{\"events\":[{\"a\":3}]}", Open()->sentBody);
}

TEST_F(Dispatcher, TheRequestAfterTwentyBackToBackIsHeldForThePause)
{
    std::string events;
    for (int i = 0; i < 21; ++i)
        events += "{\"n\":" + std::to_string(i) + "}\n";
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), SessionName(10, 1), events.c_str(), "", nullptr));
    Start();
    // Start sent the first request and these 19 answers bring out the rest of the 20. The answer
    // after the loop is the one that prepares number 21.
    for (int i = 0; i < 19; ++i)
        Answer(k204);
    s_Clock = 500; // the pause counts from when it is imposed
    Answer(k204);
    EXPECT_EQ(20u, requests.made.size());
    // The newest request is the answered twentieth; the next one has not been created while it is
    // held.
    EXPECT_EQ(nullptr, Open());
    EXPECT_EQ(60u, dispatcher.GetWaitSeconds());
    AdvanceTo(559);
    EXPECT_EQ(20u, requests.made.size());
    AdvanceTo(560);
    ASSERT_EQ(21u, requests.made.size());
    EXPECT_EQ("{\"events\":[{\"n\":20}]}", Open()->sentBody);
    // The held request opens a new run, so its number is 1 and not 21.
    EXPECT_EQ("1", HeaderOf(Open(), "continuous_request"));
}

TEST_F(Dispatcher, ExpiredDeliveredAndInvalidSessionsAreNeverSent)
{
    // 31 days, which is beyond the default expiry.
    const std::string expired = SessionName(31 * 24 * 3600, 1);
    const std::string delivered = SessionName(20, 2);
    const std::string invalid = SessionName(15, 3);
    const std::string fresh = SessionName(10, 4);
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), expired, "{\"old\":1}\n", "", nullptr));
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), delivered, "{\"sent\":1}\n", "", nullptr));
    // The marker is an empty file; its presence is what counts.
    ASSERT_TRUE(WriteRawFile(archive / delivered + "/d", ""));
    // Neither line starts with { and ends with }, so both are removed unsent and the folder goes
    // without a request.
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), invalid, "not json\n[1]\n", "", nullptr));
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), fresh, "garbage\n{\"a\":1}\n{\"a\":2}\n", "", nullptr));
    Start();
    ASSERT_EQ(1u, requests.made.size());
    EXPECT_FALSE(RawPathExists(archive / expired));
    EXPECT_FALSE(RawPathExists(archive / delivered));
    EXPECT_FALSE(RawPathExists(archive / invalid));
    // The garbage line filled a batch of its own, which was dropped before this one was built.
    EXPECT_EQ("{\"events\":[{\"a\":1}]}", Open()->sentBody);
    EXPECT_EQ("1", HeaderOf(Open(), "expired_session_dropped"));
    Answer(k204);
    EXPECT_EQ("{\"events\":[{\"a\":2}]}", Open()->sentBody);
    // The count went out with the first request and was cleared, so it is not reported twice.
    EXPECT_EQ("0", HeaderOf(Open(), "expired_session_dropped"));
}

TEST_F(Dispatcher, BodiesTakeTheFormTheGroupNames)
{
    struct Case { const char* name; const char* header; const char* group; const char* url; const char* body; int32_t maxEvents; };
    // Each session has an invalid middle line. The object and line forms leave it out; the raw
    // form, which does not check events, sends it.
    const Case cases[] = {
        { "object, no header", "", nullptr, kObjectUrl, "{\"events\":[{\"a\":1},{\"b\":2}]}", 0 },
        { "object, header", "{\"h\":1}", nullptr, kObjectUrl, "{\"header\":{\"h\":1},\"events\":[{\"a\":1},{\"b\":2}]}", 0 },
        { "line, header", "{\"h\":1}", "2", kLineUrl, "{\"common\":{\"h\":1}}\n{\"a\":1}\n{\"b\":2}\n", 0 },
        { "line, no header", "", "2", kLineUrl, "{\"a\":1}\n{\"b\":2}\n", 0 },
        { "raw", "{\"h\":1}", "3|http://127.0.0.1/raw?x=1", "http://127.0.0.1/raw?x=1", "{\"a\":1}", 0 },
    };
    uint32_t counter = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The dispatcher holds a pointer to config, so the new limit applies without another
        // Configure. A limit of 0 puts both valid events into one body.
        config.maxEventsPerRequest = c.maxEvents;
        ASSERT_TRUE(WriteSessionFolder(archive.Path(), SessionName(10, counter++), "{\"a\":1}\nnope\n{\"b\":2}\n", c.header, c.group));
        // Needed from the second case on, when Start finds the dispatcher running and posts
        // nothing. In the first case two walks are queued, and the second does nothing because a
        // session is current.
        dispatcher.RequestDispatch();
        Start();
        ScriptedWWW* request = Open();
        ASSERT_NE(nullptr, request);
        EXPECT_EQ(c.url, request->url);
        EXPECT_EQ(c.body, request->sentBody);
        EXPECT_EQ(c.group != nullptr && c.group[0] == '3' ? "1" : "2", HeaderOf(request, "event_count"));
        Answer(k204);
        if (Open() != nullptr) // a raw session sends one event per request
        {
            EXPECT_EQ("nope", Open()->sentBody);
            Answer(k204);
            EXPECT_EQ("{\"b\":2}", Open()->sentBody);
            Answer(k204);
        }
        EXPECT_EQ(nullptr, Open());
    }
}

TEST_F(Dispatcher, WhilePausedNothingIsPolledAndTheAnswerIsHandledAfterConfigure)
{
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), SessionName(10, 1), "{\"a\":1}\n{\"a\":2}\n", "", nullptr));
    Start();
    ScriptedWWW* first = Open();
    ASSERT_NE(nullptr, first);
    ASSERT_TRUE(dispatcher.Pause());
    first->headers = k204;
    first->done = true;
    // Update returns before polling while paused, so the finished request goes unnoticed in this
    // frame.
    Frame();
    EXPECT_EQ(1u, requests.made.size());
    ASSERT_TRUE(dispatcher.Configure(&config));
    EXPECT_EQ(0u, jobs.Pending()); // a session is still being sent: no walk
    Frame();
    // The answer that arrived during the pause is taken up now and the second event follows.
    ASSERT_EQ(2u, requests.made.size());
    EXPECT_EQ("{\"events\":[{\"a\":2}]}", Open()->sentBody);
}

TEST_F(Dispatcher, AFolderThatCannotBeDeletedIsMarkedReportedAndOnlyDeletedLater)
{
    const std::string name = SessionName(10, 1);
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), name, "{\"a\":1}\n", "{}", nullptr));
    {
        // Refuses deletion for this scope only; its destructor unmounts it, and the walk after the
        // block can delete the folder.
        UndeletableFolder refuse(archive / name);
        Start();
        Answer(k204);
        EXPECT_TRUE(RawPathExists(archive / name + "/d"));
        ASSERT_EQ(2u, requests.made.size());
        const std::string report = Open()->sentBody;
        // Compares the beginning only, because the path that follows differs from run to run.
        EXPECT_EQ(0u, report.find("{\"events\":[{\"type\":\"error\",\"ts\":0,\"name\":\"delete_failed\",\"custom_params\":{\"path\":\""));
        EXPECT_NE(std::string::npos, report.find("\"folder\":\"" + name + "\""));
        EXPECT_EQ(kObjectUrl, Open()->url);
        Answer(k204);
        // The report's answer starts a walk that tries the deletion again and fails, which keeps
        // the single entry.
        ASSERT_EQ(1u, dispatcher.GetDeleteFailures().size());
        // Later walks only try the deletion again.
        dispatcher.RequestDispatch();
        jobs.RunAll();
        EXPECT_EQ(2u, requests.made.size());
    }
    dispatcher.RequestDispatch();
    jobs.RunAll();
    EXPECT_FALSE(RawPathExists(archive / name));
    // A deletion that succeeds takes the name out of the failures again, and no request is made
    // for it.
    EXPECT_TRUE(dispatcher.GetDeleteFailures().empty());
    EXPECT_EQ(2u, requests.made.size());
}

TEST_F(Dispatcher, WithoutAnEndpointNothingIsSentAndTheSessionStays)
{
    config.objectFormUrl = "";
    config.lineFormUrl = "";
    const std::string name = SessionName(10, 1);
    ASSERT_TRUE(WriteSessionFolder(archive.Path(), name, "{\"a\":1}\n", "{}", nullptr));
    Start();
    // A missing endpoint starts no wait, so ten minutes of frames must not bring out a retry.
    for (int t = 0; t <= 600; t += 60)
        AdvanceTo(t);
    // Even an explicit request does not walk the archive until the next Configure.
    dispatcher.RequestDispatch();
    jobs.RunAll();
    EXPECT_TRUE(requests.made.empty());
    // The events are written back in the form they were read, so the session can still be sent
    // later.
    EXPECT_EQ("{\"a\":1}\n", ReadRawFile(archive / name + "/e"));
}
