#include <gtest/gtest.h>
#include <string>
#include <vector>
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

TEST(PathNameUtility, ExtensionsBelongToTheLastComponentOnly)
{
    const struct { const char* path; const char* extension; const char* stripped; } cases[] = {
        { "dir.old/file", "", "dir.old/file" }, { "dir/file.tar.gz", "gz", "dir/file.tar" },
        { "a.b/c.txt", "txt", "a.b/c" }, { "name.", "", "name" }, { ".hidden", "hidden", "" }, { "", "", "" }
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.extension, GetPathExtension(c.path).c_str()) << c.path;
        EXPECT_STREQ(c.stripped, StripPathExtension(c.path).c_str()) << c.path;
    }
}

TEST(PathNameUtility, LeadingComponentsAndSlashes)
{
    const struct { const char* path; const char* withoutFirst; const char* withoutLeadingSlash; } cases[] = {
        { "a/b/c", "b/c", "a/b/c" }, { "/a/b", "a/b", "a/b" }, { "//x", "/x", "//x" },
        { "/", "", "/" }, { "name", "", "name" }, { "", "", "" }
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.withoutFirst, StripFirstPathNameComponent(c.path).c_str()) << c.path;
        EXPECT_STREQ(c.withoutLeadingSlash, StripLeadingSlash(c.path).c_str()) << c.path;
    }
    char text[] = "a\\b/c\\\\d";
    ConvertSeparatorsToForwardSlashes(text);
    EXPECT_STREQ("a/b/c//d", text);
}

TEST(PathNameUtility, SkipPathPrefixSkipsTheSlashesAfterAMatchedPrefix)
{
    const struct { const char* path; const char* prefix; size_t length; bool mustStartWith; const char* rest; } cases[] = {
        { "data//level0", "data", 4, true, "level0" }, { "data//level0", "data", 4, false, "level0" },
        { "x/data/level0", "data", 4, true, "x/data/level0" }, { "x/data/level0", "data", 4, false, "level0" },
        { "/other", "data", 4, true, "/other" }, { "/other", "data", 4, false, "/other" },
        // Only the first length characters of the prefix count.
        { "dat/x", "data", 3, true, "x" }, { "a/dat/x", "data", 3, false, "x" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.rest, SkipPathPrefix(c.path, c.prefix, c.length, c.mustStartWith)) << c.path << " " << c.mustStartWith;
}

TEST(PathNameUtility, ReplacePathRootCutsTheOldRootsLengthUnchecked)
{
    const struct { const char* path; const char* oldRoot; const char* newRoot; const char* replaced; } cases[] = {
        { "/old/a/b", "/old", "/new", "/new/a/b" },
        { "C:\\old\\a", "C:\\old", "D:\\new", "D:/new/a" },
        { "/xyz/a", "/old", "/new", "/new/a" }, // the cut text is not compared
        { "/a", "/longer/root", "/new", "/new" },
        { "/old/a", "", "/new", "/new/old/a" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.replaced, ReplacePathRoot(c.path, c.oldRoot, c.newRoot).c_str()) << c.path;
}

TEST(PathNameUtility, SplitAtCharacterSkipsEmptyPieces)
{
    const char text[] = "//a/bc///d/rest";
    const struct { size_t length; std::vector<std::string> pieces; } cases[] = {
        { sizeof(text) - 1, { "a", "bc", "d", "rest" } },
        { 11, { "a", "bc", "d" } }, // the length ends the text, not the NUL
        { 2, {} },
        { 0, {} },
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> pieces;
        for (const core::string& piece : SplitAtCharacter(text, c.length, '/'))
            pieces.push_back(piece.c_str());
        EXPECT_EQ(c.pieces, pieces) << c.length;
    }
}
