/*
 * Feeds made-up environments to the pure rule and compares all four folders, so neither the real
 * environment nor the values kept by the getters are involved.
 */
#include <gtest/gtest.h>
#include "Platform/Host/UserFolders.h"

TEST(UserFolders, FoldersFollowTheOverrideElseXdgElseHome)
{
    // The first row sets everything, to show that the override wins; the third has an empty
    // override, which must count as unset; the last has nothing and must give empty strings.
    const struct
    {
        UserFolderEnvironment environment;
        const char* bundle;
        const char* documents;
        const char* library;
        const char* caches;
    } cases[] = {
        { { "/o", "/home/u", "/xd", "/xc", "/app" }, "/o/Bundle", "/o/Documents", "/o/Library", "/o/Library/Caches" },
        { { nullptr, "/home/u", nullptr, nullptr, "/app" }, "/app", "/home/u/.local/share/tarvo3d/Documents",
          "/home/u/.local/share/tarvo3d/Library", "/home/u/.cache/tarvo3d" },
        { { "", "/home/u", "/xd", "/xc", "/app" }, "/app", "/xd/tarvo3d/Documents", "/xd/tarvo3d/Library", "/xc/tarvo3d" },
        { { nullptr, nullptr, nullptr, nullptr, nullptr }, "", "", "", "" },
    };
    for (const auto& c : cases)
    {
        const UserFolders folders = ComputeUserFolders(c.environment);
        EXPECT_STREQ(c.bundle, folders.bundle.c_str());
        EXPECT_STREQ(c.documents, folders.documents.c_str());
        EXPECT_STREQ(c.library, folders.library.c_str());
        EXPECT_STREQ(c.caches, folders.caches.c_str());
    }
}
