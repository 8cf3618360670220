/*
 * Drives the store through real files in temporary folders. Where a test asks what reached the
 * disk, it opens a second store on the same path, since a store loads its file just once and would
 * otherwise answer from memory. Failures are staged with plain files put in the way, damaged
 * contents and a killed child process. One test works on the byte form alone and damages it in
 * chosen places.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/HostTestSupport.h"
#include "Platform/Host/UserDefaults.h"

namespace
{
// Puts bytes in place without the store's own writer. A failed ASSERT returns from this helper
// only; the calling test runs on, already marked as failed.
void WriteRaw(const std::string& path, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

bool Exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}
}

TEST(UserDefaults, ValuesKeepTheirTypesAcrossAWriteAndARead)
{
    TemporaryFolder folder;
    // The test does not make the Library folder, so Synchronize has to create it.
    const std::string path = folder.File("Library/defaults");
    {
        UserDefaults defaults(path.c_str());
        defaults.SetInteger("big", int64_t(1) << 40);
        defaults.SetFloat("f", 1.5f);
        // 0.1 differs as float and as double, so a detour through float would show.
        defaults.SetDouble("d", 0.1);
        // The explicit length carries the text past its nul: 4 + 1 + 8 = 13 bytes.
        defaults.SetString("s", core::string("text\0with nul", 13));
        defaults.SetString("gone", "x");
        defaults.Remove("gone");
        ASSERT_TRUE(defaults.Synchronize());
        EXPECT_FALSE(defaults.HasPendingChanges());
    }
    UserDefaults reread(path.c_str());
    const UserDefaultsValue* big = reread.Find("big");
    ASSERT_NE(nullptr, big);
    EXPECT_EQ(kUserDefaultsInteger, big->type);
    EXPECT_EQ(int64_t(1) << 40, big->integer);
    ASSERT_NE(nullptr, reread.Find("f"));
    EXPECT_EQ(kUserDefaultsFloat, reread.Find("f")->type);
    EXPECT_EQ(1.5f, reread.Find("f")->floatValue);
    EXPECT_EQ(kUserDefaultsDouble, reread.Find("d")->type);
    EXPECT_EQ(0.1, reread.Find("d")->doubleValue);
    EXPECT_EQ(kUserDefaultsString, reread.Find("s")->type);
    EXPECT_EQ(13u, reread.Find("s")->text.size());
    EXPECT_EQ(nullptr, reread.Find("gone"));
}

TEST(UserDefaults, SynchronizeWritesOnlyWhenSomethingChanged)
{
    TemporaryFolder folder;
    const std::string path = folder.File("defaults");
    UserDefaults defaults(path.c_str());
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_FALSE(Exists(path));
    defaults.SetInteger("a", 1);
    ASSERT_TRUE(defaults.Synchronize());
    // A file put in place by someone else stays untouched while nothing changes.
    WriteRaw(path, "marker");
    EXPECT_TRUE(defaults.Synchronize());
    core::string contents;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), contents));
    EXPECT_EQ(core::string("marker"), contents);
}

TEST(UserDefaults, AFailedWriteStaysPending)
{
    TemporaryFolder folder;
    // The store's folder is a plain file: nothing can be written under it.
    WriteRaw(folder.File("blocker"), "x");
    const std::string path = folder.File("blocker/defaults");
    UserDefaults defaults(path.c_str());
    defaults.SetInteger("a", 1);
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(defaults.HasPendingChanges());
    // With the plain file gone the folder can be created, and the same pending change is written
    // without being set again.
    ASSERT_EQ(0, unlink(folder.File("blocker").c_str()));
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_TRUE(Exists(path));
}

TEST(UserDefaults, AnUnreadableFileIsSetAsideNeverOverwrittenUnseen)
{
    TemporaryFolder folder;
    const std::string path = folder.File("defaults");
    // The magic is right, but "garb" read as the count is 0x62726167, while the 3 bytes left have
    // room for 3 / 9 = 0 entries.
    WriteRaw(path, "TUD1garbage");
    UserDefaults defaults(path.c_str());
    EXPECT_EQ(nullptr, defaults.Find("a"));
    core::string aside;
    ASSERT_TRUE(ReadWholeFile((path + ".unreadable").c_str(), aside));
    EXPECT_EQ(core::string("TUD1garbage"), aside);
    defaults.SetInteger("a", 2);
    EXPECT_TRUE(defaults.Synchronize());
    UserDefaults reread(path.c_str());
    ASSERT_NE(nullptr, reread.Find("a"));
    EXPECT_EQ(2, reread.Find("a")->integer);
}

TEST(UserDefaults, ParseRefusesEveryDamagedForm)
{
    UserDefaultsEntries entries;
    entries["key"].type = kUserDefaultsString;
    entries["key"].text = "value";
    // The type is left at its default, integer. The whole form takes 39 bytes: 8 of header, 17 for
    // "key" and 14 for "n".
    entries["n"].integer = 7;
    core::string good;
    SerializeUserDefaults(entries, good);
    UserDefaultsEntries parsed;
    ASSERT_TRUE(ParseUserDefaults(good.c_str(), good.size(), parsed));
    EXPECT_EQ(2u, parsed.size());

    // Every shorter prefix is refused, as are a bad tag, a trailing byte, a
    // wrong magic and a count larger than the bytes can hold.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(ParseUserDefaults(good.c_str(), length, parsed)) << length;
    std::string badTag(good.c_str(), good.size());
    // Offset 8, after magic and count, is the type byte of the first entry.
    badTag[8] = 9;
    std::string trailing = std::string(good.c_str(), good.size()) + "x";
    std::string magic(good.c_str(), good.size());
    magic[0] = 'X';
    std::string count(good.c_str(), good.size());
    // Offset 7 is the count's highest byte: 2 becomes 0x7F000002, far above the limit of 31 / 9 =
    // 3.
    count[7] = 0x7F;
    for (const std::string& bad : { badTag, trailing, magic, count })
    {
        EXPECT_FALSE(ParseUserDefaults(bad.data(), bad.size(), parsed));
        EXPECT_TRUE(parsed.empty());
    }
}

TEST(UserDefaults, AValueSynchronizedBeforeTheProcessIsKilledStaysReadable)
{
    TemporaryFolder folder;
    const std::string path = folder.File("defaults");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        UserDefaults defaults(path.c_str());
        defaults.SetString("saved", "yes");
        defaults.Synchronize();
        defaults.SetString("unsaved", "no");
        // SIGKILL runs no destructors or exit handlers, so only what Synchronize wrote can
        // survive. Should raise ever return, _exit keeps the child out of the remaining tests.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    UserDefaults reread(path.c_str());
    ASSERT_NE(nullptr, reread.Find("saved"));
    EXPECT_EQ(core::string("yes"), reread.Find("saved")->text);
    EXPECT_EQ(nullptr, reread.Find("unsaved"));
}
