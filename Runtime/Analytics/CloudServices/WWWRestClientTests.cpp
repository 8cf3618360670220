#include <gtest/gtest.h>
#include <string>
#include "Runtime/Analytics/CloudServices/CloudServicesTestSupport.h"
#include "Runtime/Analytics/CloudServices/RestDownloader.h"
#include "Runtime/Analytics/CloudServices/RestResponse.h"
#include "Runtime/Analytics/CloudServices/WWWRestClient.h"
#include "Runtime/Files/FileTestSupport.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
struct DoneCounter : IRestDownloaderListener
{
    void OnRestDownloaderDone(RestDownloader* downloader) override
    {
        ++calls;
        failed = downloader->IsFailed();
    }
    int calls = 0;
    bool failed = false;
};

const core::string kETag("ETag");
} // namespace

TEST(WWWRestClient, ResponsesGiveTheirCodeAndOnlySuccessesReachTheFile)
{
    struct Case
    {
        const char* name;
        std::string headers;
        const char* error;
        std::string body;
        uint32_t code;
        bool success;
    };
    const Case cases[] = {
        { "204", "HTTP/1.1 204 No Content\r\n", nullptr, "", 204, true },
        { "lower-case header", "HTTP/1.1 200 OK\r\netag: x\r\n", nullptr, "new", 200, true },
        { "304", "HTTP/1.1 304 Not Modified\r\nETag: x\r\n", nullptr, "", 304, false },
        { "error with a code", "", "503 Service Unavailable", "new", 503, false },
        { "error without a code", "", "Service Unavailable", "new", 0, false },
        { "no status line", "Content-Type: text/plain\r\n", nullptr, "new", 0, false },
        { "one-part status line", "HTTP/1.1\r\n", nullptr, "new", 0, false },
        { "the engine's status entry", "CONTENT-LENGTH: 3\r\nSTATUS: HTTP/1.1 201 Created\r\n", nullptr, "new", 201, true },
        { "the engine's failure", "STATUS: HTTP/1.1 404 Not Found\r\n", "Not Found", "new", 404, false },
        { "body over the limit", "HTTP/1.1 200 OK\r\n", nullptr, std::string(kRestResponseBodyLimit + 1, 'x'), 200, false },
    };
    TemporaryFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string target = folder / "file";
        ASSERT_TRUE(WriteRawFile(target, "old"));
        ScriptedWebRequests requests;
        WWWRestClient client;
        RestFileDownloader downloader;
        DoneCounter listener;
        downloader.SetListener(&listener);
        ASSERT_TRUE(downloader.SetFilePath(core::string(target.c_str())));
        client.SetDownloader(&downloader);
        client.SetUrl(core::string("http://127.0.0.1/x"));
        ASSERT_TRUE(client.Get());
        ScriptedWWW* request = requests.Last();

        client.Poll(); // not done yet: nothing happens
        EXPECT_EQ(0, listener.calls);
        EXPECT_EQ(0u, client.GetResponseCode());

        request->headers = c.headers;
        request->body = c.body;
        request->hasError = c.error != nullptr;
        request->error = c.error != nullptr ? c.error : "";
        request->done = true;
        client.Poll();
        EXPECT_EQ(c.code, client.GetResponseCode());
        EXPECT_EQ(1, listener.calls);
        EXPECT_EQ(!c.success, listener.failed);
        EXPECT_EQ(c.success ? 1 : 2, client.GetResult());
        EXPECT_EQ(c.success ? c.body : std::string("old"), ReadRawFile(target));
        EXPECT_FALSE(RawPathExists(target + ".part"));
    }
}

TEST(WWWRestClient, HeadersAreReadOnceUpperCasedAndFoundByEitherName)
{
    ScriptedWebRequests requests;
    WWWRestClient client;
    RestDownloader downloader;
    client.SetDownloader(&downloader);
    client.SetRequestHeader(core::string("If-None-Match"), core::string("v1"));
    const char body[] = "{}";
    client.SetPostData(body, 2);
    ASSERT_TRUE(client.Post());
    ScriptedWWW* request = requests.Last();
    EXPECT_EQ("{}", request->sentBody);
    ASSERT_EQ(1u, request->sentHeaders.size());
    EXPECT_EQ("If-None-Match", request->sentHeaders[0].first);

    request->headers = "HTTP/1.1 200 OK\r\netag: \"abc\"\r\nX-Count: 1\r\n";
    request->done = true;
    ASSERT_NE(nullptr, client.GetResponseHeader(kETag));
    EXPECT_STREQ("\"abc\"", client.GetResponseHeader(kETag)->c_str());
    EXPECT_EQ(nullptr, client.GetResponseHeader(core::string("Missing")));
    ASSERT_NE(nullptr, client.GetRequestHeader(core::string("If-None-Match")));
    EXPECT_EQ(nullptr, client.GetRequestHeader(core::string("IF-NONE-MATCH"))); // request names are exact
    // Parsed once: later text of the same request changes nothing.
    request->headers = "HTTP/1.1 500 Internal Server Error\r\n";
    EXPECT_EQ(200u, client.GetResponseCode());
    EXPECT_EQ(2u, client.ResponseHeaders().size());
    client.Poll();
    EXPECT_TRUE(downloader.IsDone());
    EXPECT_FALSE(downloader.IsFailed());

    // A new request starts from an empty response and a reset downloader.
    ASSERT_TRUE(client.Get());
    EXPECT_FALSE(downloader.IsDone());
    EXPECT_TRUE(client.ResponseHeaders().empty());
}

TEST(WWWRestClient, ABodyGrowingPastTheLimitIsCancelledAtOnce)
{
    TemporaryFolder folder;
    const std::string target = folder / "sub/file";
    ScriptedWebRequests requests;
    WWWRestClient client;
    RestFileDownloader downloader;
    ASSERT_TRUE(downloader.SetFilePath(core::string(target.c_str())));
    EXPECT_EQ("", ReadRawFile(target)); // a missing target starts empty, its folder made
    client.SetDownloader(&downloader);
    ASSERT_TRUE(client.Get());
    ScriptedWWW* request = requests.Last();
    request->body.assign(kRestResponseBodyLimit + 1, 'x');
    client.Poll();
    EXPECT_TRUE(request->cancelled);
    EXPECT_TRUE(downloader.IsFailed());
    EXPECT_EQ("", ReadRawFile(target));
}

TEST(RestResponse, ParserReadsStatusHeadersAndErrors)
{
    struct Case { const char* headers; const char* error; uint32_t code; size_t headerCount; };
    const Case cases[] = {
        { "HTTP/1.1 100 Continue\nHTTP/1.1 202 Accepted\nA: 1\n", nullptr, 202, 1 },
        { "A: 1\nHTTP/1.1 500 x\n", nullptr, 0, 1 }, // a status line after a header is none
        { "A:1\nB: \nC", nullptr, 0, 1 },              // only lines with ": " are headers
        { "HTTP/1.1 99999999999 Big\n", nullptr, 0xFFFFFFFFu, 0 },
        { "HTTP/1.1 200 OK\n", "  42 odd", 42, 0 },
        { nullptr, nullptr, 0, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.headers != nullptr ? c.headers : "(none)");
        WWWRestHeaderMap headers;
        EXPECT_EQ(c.code, ParseRestResponse(c.headers, c.headers != nullptr ? std::strlen(c.headers) : 0, c.error, headers));
        EXPECT_EQ(c.headerCount, headers.size());
    }
}
