#include <gtest/gtest.h>
#include "Runtime/Core/Utilities/PathNameUtility.h"

TEST(PathNameUtility, JoinPathPutsExactlyOneSeparatorAtTheSeam)
{
    const struct { const char* a; const char* b; const char* joined; } cases[] = {
        { "a/", "/b", "a/b" }, { "a", "b", "a/b" }, { "a/", "b", "a/b" }, { "a", "/b", "a/b" },
        { "", "b", "b" }, { "a/", "", "a/" }, { "", "", "" }
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.joined, JoinPath(c.a, c.b).c_str()) << c.a << " + " << c.b;
}

TEST(PathNameUtility, ComponentsAndExtensions)
{
    const struct { const char* path; const char* last; const char* parent; } cases[] = {
        { "/a/b/", "", "/a" }, { "/a/b", "b", "/a" }, { "/a", "a", "/" }, { "a//b", "b", "a" },
        { "name", "name", "" }, { "", "", "" }
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.last, GetLastPathComponent(c.path).c_str()) << c.path;
        EXPECT_STREQ(c.parent, DeleteLastPathNameComponent(c.path).c_str()) << c.path;
    }
    EXPECT_STREQ("x.png", AddPathExtension("x", "png").c_str());
    EXPECT_STREQ("x", AddPathExtension("x", "").c_str());
}
