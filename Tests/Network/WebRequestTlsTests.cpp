// HTTPS over loopback with a CA and certificates made for this run: the
// trust rules, credentials offered over https only, and the http warning.
#include <fstream>
#include "Platform/Host/HostLog.h"
#include "Runtime/Network/WebRequest/iPhoneWWW.h"
#include "Tests/Network/WebRequestTestSupport.h"

namespace
{
// Certificates are made once for the suite, and each test's policy trusts only the CA file among
// them. The tests then start servers with a chosen certificate, or with none for plain http, and
// check the request's result against the server's log or the host log. The warning text here is
// compared with whole log lines, so it has to match what is logged character for character.
const char kHttpWarning[] = "You are using download over http. Currently tarvo adds NSAllowsArbitraryLoads to Info.plist to simplify transition, but it will be removed soon. Please consider updating to https.";

// Accepts any Authorization header without looking at its value; the tests check the value in the
// server's log. Without one it answers 401 with a Basic challenge, which is what prompts a client
// to try again with credentials.
LoopbackHttpResponse PrivateRoute(const LoopbackHttpRequest& request)
{
    LoopbackHttpResponse response;
    if (request.Header("Authorization") == nullptr)
    {
        response.status = 401;
        response.reason = "Unauthorized";
        response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"test\"");
        response.body = "who are you";
    }
    else
        response.body = "secret";
    return response;
}

// Reads the log from the start at every call and counts exact matches. A log that cannot be opened
// counts as 0, so it may be called before anything was written.
int CountWarningsInHostLog()
{
    std::ifstream file(GetHostLogPath());
    int count = 0;
    for (std::string line; std::getline(file, line);)
        count += line == kHttpWarning ? 1 : 0;
    return count;
}
} // namespace

class WebRequestTls : public WebRequestTest
{
public:
    static void SetUpTestSuite()
    {
        // This static function hides the base's one, so the base must be called by hand, or the
        // shell's log folder would not be redirected.
        WebRequestTest::SetUpTestSuite();
        s_Certificates = new LoopbackTestCertificates();
        // The result is only stored here. SetUp asserts it, so every test fails with the reason
        // when the certificates could not be made.
        s_Made = s_Certificates->Make();
    }
    static void TearDownTestSuite()
    {
        delete s_Certificates;
        s_Certificates = nullptr;
    }

protected:
    void SetUp() override
    {
        WebRequestTest::SetUp();
        ASSERT_TRUE(s_Made) << "the openssl program could not make the test certificates";
        // Starts from the policy the base has just set, which keeps loopbackOnly on, and adds the
        // trust store. The base's TearDown undoes both.
        NetTransportPolicy policy = GetNetTransportPolicy();
        policy.trustStorePath = s_Certificates->caFile;
        SetNetTransportPolicy(policy);
    }

    static inline LoopbackTestCertificates* s_Certificates = nullptr;
    static inline bool s_Made = false;
};

TEST_F(WebRequestTls, OnlyACertificateForThisHostFromTheTrustedCAIsAccepted)
{
    // Pointers to members let a row name its certificate and key before the suite's object is
    // reached; s_Certificates->* picks the actual strings in the loop.
    struct Case { const char* name; std::string LoopbackTestCertificates::*certificate; std::string LoopbackTestCertificates::*key; int64_t status; };
    const Case cases[] = {
        { "trusted", &LoopbackTestCertificates::serverCertificate, &LoopbackTestCertificates::serverKey, 200 },
        { "untrusted CA", &LoopbackTestCertificates::untrustedCertificate, &LoopbackTestCertificates::untrustedKey, -1202 },
        { "other host", &LoopbackTestCertificates::otherHostCertificate, &LoopbackTestCertificates::otherHostKey, -1202 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The certificate is fixed when the server starts, so each case needs a server of its own.
        LoopbackHttpServer server;
        ASSERT_TRUE(server.Start([](const LoopbackHttpRequest&) { LoopbackHttpResponse r; r.body = "tls body"; return r; },
            s_Certificates->*c.certificate, s_Certificates->*c.key));
        WWW* request = Get(server.Url("/"));
        ASSERT_TRUE(WaitDone(request));
        EXPECT_EQ(c.status, static_cast<iPhoneWWW*>(request)->GetStatusCode());
        // An unknown CA and a wrong host name are not told apart: both give -1202 and the same
        // message.
        if (c.status == 200)
        {
            EXPECT_EQ("tls body", Data(request));
            EXPECT_EQ(nullptr, request->GetError());
        }
        else
            EXPECT_STREQ("The certificate for this server is invalid.", request->GetError());
        request->Release();
    }
}

TEST_F(WebRequestTls, CredentialsGoOverHttpsOnlyAndTheQueryStays)
{
    LoopbackHttpServer https;
    ASSERT_TRUE(https.Start(&PrivateRoute, s_Certificates->serverCertificate, s_Certificates->serverKey));
    // Put together by hand because the user and password have to stand in front of the host.
    std::string secureUrl = "https://user:pw@127.0.0.1:" + std::to_string(https.GetPort()) + "/private?q=1";
    WWW* secure = Get(secureUrl);
    ASSERT_TRUE(WaitDone(secure));
    EXPECT_EQ("secret", Data(secure));
    secure->Release();
    std::vector<LoopbackHttpRequest> seen = https.GetRequests();
    // Credentials are not sent unasked: the first request goes without them and gets the 401, and
    // the second answers the challenge with the user and password from the URL.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(nullptr, seen[0].Header("Authorization"));
    ASSERT_NE(nullptr, seen[1].Header("Authorization"));
    EXPECT_EQ("Basic dXNlcjpwdw==", *seen[1].Header("Authorization"));
    // The target keeps its query but shows nothing of the user and password.
    EXPECT_EQ("/private?q=1", seen[1].target);

    LoopbackHttpServer http;
    ASSERT_TRUE(http.Start(&PrivateRoute));
    WWW* plain = Get("http://user:pw@127.0.0.1:" + std::to_string(http.GetPort()) + "/private?q=1");
    ASSERT_TRUE(WaitDone(plain));
    EXPECT_STREQ("The server asked for credentials that could not be given.", plain->GetError());
    plain->Release();
    seen = http.GetRequests();
    // Over plain http the same challenge ends the request: there is no second attempt, and the
    // only one made carried no credentials.
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(nullptr, seen[0].Header("Authorization"));
    EXPECT_EQ("/private?q=1", seen[0].target);
}

TEST_F(WebRequestTls, TheHttpWarningIsLoggedOncePerHttpRequest)
{
    LoopbackHttpServer http;
    LoopbackHttpServer https;
    auto route = [](const LoopbackHttpRequest&) { return LoopbackHttpResponse(); };
    ASSERT_TRUE(http.Start(route));
    ASSERT_TRUE(https.Start(route, s_Certificates->serverCertificate, s_Certificates->serverKey));
    // Other requests of the run may have written to the same log, so only the increase is checked.
    int before = CountWarningsInHostLog();
    // The same http URL is used twice to show that the warning counts requests and not distinct
    // URLs. With the https request adding none, the increase is 2.
    for (const std::string& url : { http.Url("/"), http.Url("/"), https.Url("/") })
    {
        WWW* request = Get(url);
        ASSERT_TRUE(WaitDone(request));
        request->Release();
    }
    EXPECT_EQ(before + 2, CountWarningsInHostLog());
}
