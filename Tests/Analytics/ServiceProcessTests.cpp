// The analytics service handler across processes, on the real web request
// against our server on 127.0.0.1: a process killed mid-send leaves its
// session for the next one, which sends the same body; a kill between
// batches loses no event; the persistent values and the application
// information of a real process.
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Analytics/ChildProcesses.h"
#include "Tests/Support/BuiltProgram.h"
#include "Tests/Support/LoopbackHttpServer.h"

namespace
{
class ServiceProcess : public testing::Test
{
protected:
    pid_t Start(const std::vector<std::string>& arguments, const std::string& output = std::string())
    {
        return StartChildProgram(BuiltProgramPath(TARVO_SERVICE_CHILD), arguments, output, { { "TARVO_HOME_OVERRIDE", m_Home.Path() } });
    }
    std::string Archive() const { return m_Home / "Documents/Tarvo/p/Analytics/ArchivedEvents"; }

    // Waits (bounded) until the server has seen count requests.
    static bool WaitForRequests(LoopbackHttpServer& server, size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server.GetRequests().size() < count)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static LoopbackHttpResponse NoContent(const LoopbackHttpRequest&)
    {
        LoopbackHttpResponse response;
        response.status = 204;
        response.reason = "No Content";
        return response;
    }

    std::string Output(const std::vector<std::string>& arguments)
    {
        const std::string file = m_Output / "out";
        EXPECT_EQ(0, WaitForChildProgram(Start(arguments, file), 60));
        return ReadRawFile(file);
    }

    TemporaryFolder m_Home;
    TemporaryFolder m_Output;
};

// How often each event number occurs in the requests' bodies.
void CountEvents(const std::vector<LoopbackHttpRequest>& requests, std::map<int, int>& counts)
{
    static const std::regex kEvent("\\{\"n\":([0-9]+)\\}");
    for (const LoopbackHttpRequest& request : requests)
        for (std::sregex_iterator it(request.body.begin(), request.body.end(), kEvent), end; it != end; ++it)
            ++counts[std::stoi((*it)[1].str())];
}
} // namespace

TEST_F(ServiceProcess, AProcessKilledMidSendLeavesTheSessionForTheNextOne)
{
    LoopbackHttpServer holding;
    ASSERT_TRUE(holding.Start([](const LoopbackHttpRequest&) {
        LoopbackHttpResponse response;
        response.silent = true;
        return response;
    }));
    const pid_t first = Start({ "send", holding.Url(""), "3", "0" });
    ASSERT_GT(first, 0);
    const bool arrived = WaitForRequests(holding, 1);
    KillChildProgram(first);
    ASSERT_TRUE(arrived);
    const LoopbackHttpRequest held = holding.GetRequests()[0];
    holding.Stop();
    EXPECT_EQ("{\"header\":{\"user\":\"u1\"},\"events\":[{\"n\":1},{\"n\":2},{\"n\":3}]}", held.body);
    ASSERT_NE(nullptr, held.Header("data_block_id"));
    EXPECT_EQ(1u, FolderEntries(Archive()).size());

    LoopbackHttpServer answering;
    ASSERT_TRUE(answering.Start(&NoContent));
    ASSERT_EQ(0, WaitForChildProgram(Start({ "send", answering.Url(""), "0", "0" }), 60));
    const std::vector<LoopbackHttpRequest> sent = answering.GetRequests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("/events", sent[0].target);
    EXPECT_EQ(held.body, sent[0].body);
    ASSERT_NE(nullptr, sent[0].Header("data_block_id"));
    EXPECT_EQ(*held.Header("data_block_id"), *sent[0].Header("data_block_id"));
    EXPECT_TRUE(FolderEntries(Archive()).empty());
}

TEST_F(ServiceProcess, AKillWhileTheUnsentRestIsWrittenBackLosesNoEvent)
{
    for (size_t killAfter : { 2u, 7u, 13u })
    {
        SCOPED_TRACE(killAfter);
        LoopbackHttpServer first;
        ASSERT_TRUE(first.Start(&NoContent));
        // Paused between frames, the dispatcher writes each batch's rest
        // back to the session's "e" and the walk loads it again.
        const pid_t child = Start({ "send", first.Url(""), "20", "1", "pausing" });
        ASSERT_GT(child, 0);
        const bool arrived = WaitForRequests(first, killAfter);
        KillChildProgram(child);
        ASSERT_TRUE(arrived);
        first.Stop();

        LoopbackHttpServer second;
        ASSERT_TRUE(second.Start(&NoContent));
        ASSERT_EQ(0, WaitForChildProgram(Start({ "send", second.Url(""), "0", "1" }), 60));
        std::map<int, int> counts;
        CountEvents(first.GetRequests(), counts);
        CountEvents(second.GetRequests(), counts);
        // Every event arrives (a torn "e" would not load and its events
        // would be dropped); one sent before the kill at worst arrives again.
        ASSERT_EQ(20u, counts.size());
        for (const auto& count : counts)
            EXPECT_LE(count.second, 2) << count.first;
        EXPECT_TRUE(FolderEntries(Archive()).empty());
    }
}

TEST_F(ServiceProcess, PersistentValuesOutliveTheProcessInTheServiceFile)
{
    EXPECT_EQ("installed 0\n", Output({ "values" }));
    EXPECT_NE(std::string::npos, ReadRawFile(m_Home / "Documents/Tarvo/p/Analytics/values").find("\"app_installed\":true"));
    EXPECT_EQ("installed 1\n", Output({ "values" }));
}

TEST_F(ServiceProcess, TheApplicationInformationOfAProcessOnThisHost)
{
    EXPECT_EQ("bundle org.tarvo.game\ninstall store [Apple Store]\njailbreak 2\nads [] 0 []\ncleared 1\n", Output({ "info" }));
}
