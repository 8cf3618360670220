// The REST client over the engine's web request, libcurl and the shell's
// delegate, against our own server on 127.0.0.1.
#include <chrono>
#include <thread>
#include "Runtime/Analytics/CloudServices/RestDownloader.h"
#include "Runtime/Analytics/CloudServices/WWWRestClient.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Network/WebRequestTestSupport.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
// Picks a canned answer by exact target. "/config" and "/dropped" set no status and so keep the
// response's default, which the first test expects to be 200 for "/config". An unlisted target
// gets the untouched default response.
LoopbackHttpResponse Route(const LoopbackHttpRequest& request)
{
    LoopbackHttpResponse response;
    if (request.target == "/config")
    {
        response.headers.emplace_back("ETag", "\"v2\"");
        response.body = "fresh";
    }
    else if (request.target == "/events")
    {
        response.status = 204;
        response.reason = "No Content";
    }
    else if (request.target == "/cached")
    {
        // Sent whatever the request's headers say; that If-None-Match really arrived is checked
        // from the recorded requests instead.
        response.status = 304;
        response.reason = "Not Modified";
        response.headers.emplace_back("ETag", "\"v1\"");
    }
    else if (request.target == "/broken")
    {
        response.status = 500;
        response.reason = "Internal Server Error";
        response.body = "oops";
    }
    else if (request.target == "/dropped")
    {
        // The body is cut after 1000 of its 4000 bytes, so this failure comes in mid-transfer and
        // not from an error status.
        response.body = std::string(4000, 'd');
        response.dropAfterBodyBytes = 1000;
    }
    return response;
}

// GoogleTest builds a new fixture for each test, so the server's request list starts empty and the
// tests can compare exact counts and indexes.
class RestClientLoopback : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        ASSERT_TRUE(m_Server.Start(&Route));
    }

    // Polls the client as the main thread does each frame; false after the
    // bound.
    static bool PollUntilDone(WWWRestClient& client, IRestDownloader& downloader)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Completion is read from the downloader, and a failed transfer counts as done too, so
        // callers check IsFailed() separately. One that is already done returns true without a
        // poll.
        while (!downloader.IsDone())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    LoopbackHttpServer m_Server;
    TemporaryFolder m_Folder;
};
} // namespace

TEST_F(RestClientLoopback, AGetAndAPostArriveExactly)
{
    WWWRestClient client;
    RestFileDownloader downloader;
    ASSERT_TRUE(downloader.SetFilePath(core::string((m_Folder / "config").c_str())));
    client.SetDownloader(&downloader);
    client.SetUrl(core::string(m_Server.Url("/config").c_str()));
    ASSERT_TRUE(client.Get());
    ASSERT_TRUE(PollUntilDone(client, downloader));
    EXPECT_FALSE(downloader.IsFailed());
    EXPECT_EQ(200u, client.GetResponseCode());
    ASSERT_NE(nullptr, client.GetResponseHeader(core::string("ETag")));
    EXPECT_STREQ("\"v2\"", client.GetResponseHeader(core::string("ETag"))->c_str());
    EXPECT_EQ("fresh", ReadRawFile(m_Folder / "config"));

    // A second client with a plain downloader, as the 204 answer has no body to keep in a file.
    WWWRestClient poster;
    RestDownloader sink;
    poster.SetDownloader(&sink);
    poster.SetUrl(core::string(m_Server.Url("/events").c_str()));
    poster.SetRequestHeader(core::string("Content-Type"), core::string("application/json"));
    poster.SetRequestHeader(core::string("data_block_id"), core::string("0123abcd"));
    const std::string body = "{\"events\":[{\"type\":\"appStart\"}]}";
    poster.SetPostData(body.data(), body.size());
    ASSERT_TRUE(poster.Post());
    ASSERT_TRUE(PollUntilDone(poster, sink));
    EXPECT_FALSE(sink.IsFailed());
    EXPECT_EQ(204u, poster.GetResponseCode());

    std::vector<LoopbackHttpRequest> seen = m_Server.GetRequests();
    // Exactly one request per client, in the order they were run; this also guards the indexing
    // below.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("GET", seen[0].method);
    EXPECT_EQ("", seen[0].body);
    // Content-Type was set on the poster alone, so the GET must not carry one.
    EXPECT_EQ(nullptr, seen[0].Header("Content-Type"));
    EXPECT_EQ("POST", seen[1].method);
    EXPECT_EQ(body, seen[1].body);
    ASSERT_NE(nullptr, seen[1].Header("Content-Type"));
    EXPECT_EQ("application/json", *seen[1].Header("Content-Type"));
    ASSERT_NE(nullptr, seen[1].Header("data_block_id"));
    EXPECT_EQ("0123abcd", *seen[1].Header("data_block_id"));
}

TEST_F(RestClientLoopback, FailuresLeaveTheTargetFileAsItWas)
{
    // A code of 0 means the status is not compared: for "/dropped" the broken transfer is the
    // failure, whatever status came before it.
    struct Case { const char* path; uint32_t code; };
    const Case cases[] = { { "/cached", 304 }, { "/broken", 500 }, { "/dropped", 0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string target = m_Folder / "kept";
        // Every round writes the same path afresh, so a round's result can't depend on what the
        // previous one left there.
        ASSERT_TRUE(WriteRawFile(target, "old content"));
        WWWRestClient client;
        RestFileDownloader downloader;
        ASSERT_TRUE(downloader.SetFilePath(core::string(target.c_str())));
        client.SetDownloader(&downloader);
        client.SetUrl(core::string(m_Server.Url(c.path).c_str()));
        client.SetRequestHeader(core::string("If-None-Match"), core::string("\"v1\""));
        ASSERT_TRUE(client.Get());
        ASSERT_TRUE(PollUntilDone(client, downloader));
        EXPECT_TRUE(downloader.IsFailed());
        if (c.code != 0)
        {
            EXPECT_EQ(c.code, client.GetResponseCode());
        }
        EXPECT_EQ("old content", ReadRawFile(target));
        // A failed download must leave no partial file beside the target either.
        EXPECT_FALSE(RawPathExists(target + ".part"));
    }
    const std::vector<LoopbackHttpRequest> seen = m_Server.GetRequests();
    // One request per case, so no failure was retried. The cases run one after another, which
    // makes seen[0] the "/cached" request.
    ASSERT_EQ(3u, seen.size());
    ASSERT_NE(nullptr, seen[0].Header("If-None-Match"));
    EXPECT_EQ("\"v1\"", *seen[0].Header("If-None-Match"));
}
