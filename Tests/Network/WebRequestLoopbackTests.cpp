// Requests through CreateWWW, the transport, the shell's delegate and
// libcurl, against our own server on 127.0.0.1.
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "Runtime/Network/WebRequest/ResponseHeaders.h"
#include "Runtime/Network/WebRequest/iPhoneWWW.h"
#include "Tests/Network/WebRequestTestSupport.h"

namespace
{
// Most tests start a request against a fresh loopback server that answers through this function,
// poll it to its end with WaitDone, and compare what the request reports with what the server
// logged. The server's log shows what really went over the wire: redirects, header rewriting and
// the uploaded body. Status, body, headers and error are read from the request itself, so Release
// comes after the last read.
LoopbackHttpResponse Route(const LoopbackHttpRequest& request)
{
    LoopbackHttpResponse response;
    // The echo carries a prefix so that a passing body check proves the upload arrived: "payload"
    // comes back as "got:payload".
    if (request.target == "/hello" || request.target == "/echo")
        response.body = request.target == "/echo" ? "got:" + request.body : "hello body";
    else if (request.target == "/missing")
    {
        response.status = 404;
        response.reason = "Not Found";
        response.body = "no such page";
    }
    else if (request.target == "/moved")
    {
        // The redirect has a body of its own, different from the one at its target, so bytes kept
        // from the first response would show up in the body comparison.
        response.status = 302;
        response.reason = "Found";
        response.headers.emplace_back("Location", "/hello");
        response.body = "redirect bytes";
    }
    else if (request.target == "/silent")
        response.silent = true;
    return response;
}

// Turns the request's raw header text into a map, in which the status line can be looked up as
// "Status" next to the real headers.
ResponseHeaderMap Headers(WWW* request)
{
    ResponseHeaderMap map;
    ParseResponseHeaders(map, request->GetResponseHeaders().c_str());
    return map;
}

// True when the call returns within the bound.
template<class F>
bool ReturnsWithin(F&& call, int seconds)
{
    // The async policy is needed: a deferred task would never become ready in wait_for, and the
    // result would be false for any call. The future's destructor waits for the call to end, so
    // the bound decides the answer, not how long a stuck call holds the test.
    std::future<void> done = std::async(std::launch::async, std::forward<F>(call));
    return done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
}
} // namespace

class WebRequestLoopback : public WebRequestTest
{
protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        ASSERT_TRUE(m_Server.Start(&Route));
    }
    // Google Test builds a new fixture for every test, so the request log starts empty and the
    // exact counts below hold.
    LoopbackHttpServer m_Server;
};

TEST_F(WebRequestLoopback, RequestsEndWithTheirStatusBodyAndError)
{
    // A null body makes a GET and a body makes a POST. A null error means that GetError itself
    // must return null, not an empty string.
    struct Case { const char* path; const char* body; int64_t status; const char* data; const char* error; };
    const Case cases[] = {
        { "/hello", nullptr, 200, "hello body", nullptr },
        { "/echo", "payload", 200, "got:payload", nullptr },
        { "/missing", nullptr, 404, "no such page", "Not Found" },
        { "/moved", nullptr, 200, "hello body", nullptr }, // followed; the redirect's bytes are dropped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The length travels apart from the pointer: "payload" gives 7, which the server must
        // later see as Content-Length, and a null body gives 0.
        WWW* request = CreateWWW(m_Server.Url(c.path).c_str(), c.body, c.body != nullptr ? static_cast<int32_t>(std::strlen(c.body)) : 0,
            WWWHeaders(), false, 0, 0, 0);
        ASSERT_TRUE(WaitDone(request));
        EXPECT_EQ(c.status, static_cast<iPhoneWWW*>(request)->GetStatusCode());
        EXPECT_EQ(c.data, Data(request));
        if (c.error == nullptr)
            EXPECT_EQ(nullptr, request->GetError());
        else
            EXPECT_STREQ(c.error, request->GetError());
        request->Release();
    }
    std::vector<LoopbackHttpRequest> seen = m_Server.GetRequests();
    // Four cases make five requests because /moved is followed to /hello. Each case is finished
    // before the next begins, so the order is fixed: 0 /hello, 1 /echo, 2 /missing, 3 /moved, 4
    // /hello again.
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ("POST", seen[1].method);
    ASSERT_NE(nullptr, seen[1].Header("Content-Length"));
    EXPECT_EQ("7", *seen[1].Header("Content-Length"));
    EXPECT_EQ("payload", seen[1].body);
    EXPECT_EQ("GET", seen[0].method);
    EXPECT_EQ("/hello", seen[4].target);
}

TEST_F(WebRequestLoopback, StatusEntryAndVersionHeader)
{
    WWW* request = Get(m_Server.Url("/hello"));
    ASSERT_TRUE(WaitDone(request));
    ResponseHeaderMap headers = Headers(request);
    // The entry holds the whole status line, not just the number. The length below it is that of
    // "hello body", 10 bytes.
    EXPECT_STREQ("HTTP/1.1 200 OK", headers[core::string("Status")].c_str());
    EXPECT_STREQ("10", headers[core::string("content-length")].c_str());
    request->Release();

    // The version header goes on URLs starting exactly "http", replacing a
    // caller's value; a scheme in capitals does not qualify.
    WWWHeaders mine;
    mine[core::string("X-Tarvo-Version")] = core::string("mine");
    // Swaps the first four characters, "http", for capitals and leaves the host, port and path as
    // they were.
    std::string upper = "HTTP" + m_Server.Url("/hello").substr(4);
    for (bool capitals : { false, true })
    {
        // The request in capitals brings no headers of its own, so a version header seen there
        // could only have been added on the way.
        WWW* r = capitals ? Get(upper) : Get(m_Server.Url("/hello"), mine);
        ASSERT_TRUE(WaitDone(r));
        r->Release();
    }
    std::vector<LoopbackHttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(3u, seen.size());
    ASSERT_NE(nullptr, seen[1].Header("X-Tarvo-Version"));
    // Only the caller's value is ruled out, so the test does not depend on the version in use.
    EXPECT_NE("mine", *seen[1].Header("X-Tarvo-Version"));
    EXPECT_EQ(nullptr, seen[2].Header("X-Tarvo-Version"));
}

TEST_F(WebRequestLoopback, ReportsComeInTheShellsOrder)
{
    // The recorder has to be installed before the request starts, or the first reports would be
    // missed.
    ReportRecorder recorder;
    WWW* request = Get(m_Server.Url("/missing"));
    ASSERT_TRUE(WaitDone(request));
    request->Release();
    // A 404 is reported as a failure first, yet its response and body still follow. Repeats in a
    // row are noted once, so a body that arrives in several pieces still gives a single "data".
    EXPECT_EQ((std::vector<std::string>{ "failure", "response", "data", "finished" }), recorder.Names());
}

TEST_F(WebRequestLoopback, ConnectionFailuresGiveTheirCodes)
{
    // Finds a port with no listener: binding with port 0 lets the system choose a free one,
    // getsockname reads the choice back, and the socket is closed without ever listening.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(0, bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ASSERT_EQ(0, getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length));
    close(probe); // nothing listens there now

    NetTransportPolicy policy = GetNetTransportPolicy();
    // Brings the timeout of /silent far below the 10 seconds WaitDone allows. TearDown puts back
    // the policy saved before this change.
    policy.stallLimitMs = 300;
    SetNetTransportPolicy(policy);
    // None of these ends with an HTTP response, so GetStatusCode gives a negative code instead.
    // The last case relies on the loopbackOnly policy set by the base fixture.
    struct Case { std::string url; int64_t code; const char* error; };
    const Case cases[] = {
        { "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", -1004, "Could not connect to the server." },
        { m_Server.Url("/silent"), -1001, "The request timed out." },
        { "http://example.invalid/", -1022, "The transport is restricted to loopback hosts. (example.invalid)" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        WWW* request = Get(c.url);
        ASSERT_TRUE(WaitDone(request));
        EXPECT_EQ(c.code, static_cast<iPhoneWWW*>(request)->GetStatusCode());
        EXPECT_STREQ(c.error, request->GetError());
        request->Release();
    }
}

TEST_F(WebRequestLoopback, CancelAndReleasesNeverWaitOnTheTransfer)
{
    WWW* cancelled = Get(m_Server.Url("/silent"));
    EXPECT_FALSE(cancelled->IsDone());
    cancelled->Cancel();
    // Checked without polling: Cancel must mark the request as done before it returns, though the
    // server never answers.
    EXPECT_TRUE(cancelled->IsDone());
    EXPECT_TRUE(ReturnsWithin([cancelled] { cancelled->Release(); }, 5));

    WWW* running = Get(m_Server.Url("/silent"));
    // Gives the transfer time to get under way, so that Release meets a running request and not
    // one that has barely been created.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(running->IsDone());
    EXPECT_TRUE(ReturnsWithin([running] { running->Release(); }, 5));

    WWW* ended = Get(m_Server.Url("/hello"));
    ASSERT_TRUE(WaitDone(ended));
    EXPECT_TRUE(ReturnsWithin([ended] { ended->Release(); }, 5));
}

TEST_F(WebRequestLoopback, BodyPastTheLimitFailsNamingTheURL)
{
    // The limit is global and TearDown does not restore it, so the test saves it and puts it back
    // itself. The 10 bytes of "hello body" exceed the 4 allowed.
    uint64_t saved = GetWWWBodyLimit();
    SetWWWBodyLimit(4);
    WWW* request = Get(m_Server.Url("/hello"));
    ASSERT_TRUE(WaitDone(request));
    std::string expected = "The response is larger than the limit of 4 bytes. URL: " + m_Server.Url("/hello");
    EXPECT_STREQ(expected.c_str(), request->GetError());
    request->Release();
    SetWWWBodyLimit(saved);
}

TEST_F(WebRequestLoopback, FileURLGivesStatus200WithoutHeaders)
{
    // This must be a writable array, because mkstemp replaces the X characters in place with the
    // name it chose.
    char path[] = "/tmp/tarvo-www-XXXXXX";
    int file = mkstemp(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(4, write(file, "data", 4));
    close(file);
    WWW* request = Get(std::string("file://") + path);
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(200, static_cast<iPhoneWWW*>(request)->GetStatusCode());
    EXPECT_STREQ("", request->GetResponseHeaders().c_str());
    EXPECT_EQ("data", Data(request));
    EXPECT_EQ(nullptr, request->GetError());
    request->Release();
    unlink(path);
}
