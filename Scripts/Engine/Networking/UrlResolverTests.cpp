// Reference resolution: the standard's examples against one base, absolute
// targets normalised, and the failures.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Scripts/Engine/Networking/UrlResolver.h"

namespace
{
// Returning std::string copies the characters before the temporary script string goes away. Null
// arguments cannot pass through here, so the null cases call ResolveAgainst directly.
std::string Resolved(const char* target, const char* base)
{
    return TarvoEngine::UrlResolver::ResolveAgainst(String::NewFromUTF8(target), String::NewFromUTF8(base))->ToUTF8().c_str();
}
} // namespace

TEST(UrlResolver, ResolvesAgainstTheBaseAndKeepsAbsoluteTargets)
{
    // The ";p" belongs to the last segment and "?q" is a query, so the cases show when each is
    // inherited: "g" drops both, "?y" keeps "d;p" and replaces "q".
    const char* const base = "http://a/b/c/d;p?q";
    struct Case { const char* target; const char* resolved; };
    // "../../../g" climbs once more than "/b/c/" has segments and stops at the root. In
    // "g;x=1/../y" the ".." removes "g;x=1" as one segment.
    const Case cases[] = {
        { "g", "http://a/b/c/g" },
        { "./g", "http://a/b/c/g" },
        { "g/", "http://a/b/c/g/" },
        { "/g", "http://a/g" },
        { "//g", "http://g/" },
        { "?y", "http://a/b/c/d;p?y" },
        { "g?y#s", "http://a/b/c/g?y#s" },
        { "#s", "http://a/b/c/d;p?q#s" },
        { "", "http://a/b/c/d;p?q" },
        { ".", "http://a/b/c/" },
        { "..", "http://a/b/" },
        { "../g", "http://a/b/g" },
        { "../../../g", "http://a/g" },
        { "/./g", "http://a/g" },
        { "g;x=1/../y", "http://a/b/c/y" },
        // A leading "/" is always a path, whatever colon follows.
        { "/store:item", "http://a/store:item" },
        { "HTTPS://User@Example.COM:8443/x/../y", "https://User@example.com:8443/y" },
        { "mailto:someone@x.invalid", "mailto:someone@x.invalid" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.resolved, Resolved(c.target, base)) << c.target;
}

TEST(UrlResolver, ANullTargetOrARelativeBaseRaises)
{
    // The target is read before the base, so a valid base does not prevent the exception.
    EXPECT_TRUE(Raises<NullReferenceException>([] { TarvoEngine::UrlResolver::ResolveAgainst(nullptr, String::NewFromUTF8("http://a/")); }));
    // The base has a path but no scheme, and "g" has none to offer either.
    EXPECT_TRUE(Raises<FormatException>([] { Resolved("g", "/relative/base"); }));
    // An absolute target needs no base.
    EXPECT_STREQ("http://a/", TarvoEngine::UrlResolver::ResolveAgainst(String::NewFromUTF8("http://A"), nullptr)->ToUTF8().c_str());
}
