/*
 * Table-driven checks of URL parsing, redirect resolution and the loopback host test, all on plain
 * strings with no connection made.
 */
#include <cstring>
#include <gtest/gtest.h>
#include "Platform/Net/NetURL.h"
#include "Platform/Net/NetTransportPolicy.h"

// Refused rows cover a port one above the limit, an unclosed and a doubled bracket, and a scheme
// starting with a digit. An empty host is accepted for file and refused for http.
TEST(NetURL, ParsesEveryPartAndRefusesMalformedTexts)
{
    struct Case { const char* text; bool ok; const char* host; int32_t port; const char* path; const char* query; const char* user; };
    const Case cases[] = {
        { "http://127.0.0.1:8080/a/b?x=1#f", true, "127.0.0.1", 8080, "/a/b", "x=1", "" },
        { "https://u:p@host/p", true, "host", -1, "/p", "", "u" },
        { "http://[::1]:99/", true, "::1", 99, "/", "", "" },
        { "file:///tmp/x", true, "", -1, "/tmp/x", "", "" },
        { "http://host:65536/", false, "", 0, "", "", "" },
        { "http://host:8a/", false, "", 0, "", "", "" },
        { "http://[::1/", false, "", 0, "", "", "" },
        { "http://[[::1]:9/", false, "", 0, "", "", "" },
        { "http:///x", false, "", 0, "", "", "" },
        { "no scheme", false, "", 0, "", "", "" },
        { "1http://h/", false, "", 0, "", "", "" },
        { "", false, "", 0, "", "", "" },
    };
    for (const Case& c : cases)
    {
        NetURL url;
        ASSERT_EQ(c.ok, ParseNetURL(c.text, std::strlen(c.text), url)) << c.text;
        // After a refusal the remaining columns are only fillers and are not compared.
        if (!c.ok)
            continue;
        EXPECT_EQ(c.host, url.host) << c.text;
        EXPECT_EQ(c.port, url.port) << c.text;
        EXPECT_EQ(c.path, url.path) << c.text;
        EXPECT_EQ(c.query, url.query) << c.text;
        EXPECT_EQ(c.user, url.user) << c.text;
    }
}

TEST(NetURL, ResolvesRedirectTargets)
{
    NetURL base;
    ASSERT_TRUE(ParseNetURL(std::string("http://127.0.0.1:5/dir/page?q"), base));
    struct Case { const char* reference; const char* expected; };
    const Case cases[] = {
        { "/other", "http://127.0.0.1:5/other" },
        { "next", "http://127.0.0.1:5/dir/next" },
        { "//127.0.0.2/x", "http://127.0.0.2/x" },
        { "https://127.0.0.1/y", "https://127.0.0.1/y" },
    };
    for (const Case& c : cases)
    {
        NetURL resolved;
        ASSERT_TRUE(ResolveNetURL(base, c.reference, resolved)) << c.reference;
        EXPECT_EQ(c.expected, resolved.AbsoluteString()) << c.reference;
    }
}

TEST(NetTransportPolicy, OnlyLiteralLoopbackHostsCount)
{
    struct Case { const char* host; bool loopback; };
    const Case cases[] = {
        { "127.0.0.1", true }, { "127.255.1.2", true }, { "::1", true }, { "LocalHost", true },
        { "128.0.0.1", false }, { "::2", false }, { "example.invalid", false }, { "localhost.example", false }, { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.loopback, IsLoopbackHostLiteral(c.host)) << c.host;
}
