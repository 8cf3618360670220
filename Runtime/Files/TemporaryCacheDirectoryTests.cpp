/*
 * Checks the directory creator's results on disk and the warnings it logs when it fails. Success
 * is tested in a temporary folder; failure is provoked by a plain file used as the parent and by a
 * handler that claims every path exists. The two helpers recognise the random part of a name by
 * its shape, as its value can't be predicted.
 */
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/MisbehavingFileHandler.h"
#include "Runtime/Files/TemporaryCacheDirectory.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A random UUID written word by word, lowest nibble first: the version
// nibble 4 and the variant nibble 8-b land at characters 13 and 17.
bool IsUUIDName(const std::string& name)
{
    // The pieces add up to 13 + 1 + 3 + 1 + 14 = 32 characters, and regex_match demands that the
    // whole name fits.
    return std::regex_match(name, std::regex("[0-9a-f]{13}4[0-9a-f]{3}[89ab][0-9a-f]{14}"));
}

// The text of a warning about base + name, the name being a UUID.
bool IsWarningAbout(const std::string& message, const std::string& format, const std::string& base)
{
    // The format must contain "%s". The case with an empty format makes no attempts, so it has no
    // message to bring here.
    const size_t slot = format.find("%s");
    const std::string prefix = format.substr(0, slot) + base;
    const std::string suffix = format.substr(slot + 2);
    // The length is compared first, which keeps the offsets used after it inside the message.
    return message.size() == prefix.size() + 32 + suffix.size() && message.compare(0, prefix.size(), prefix) == 0
        && IsUUIDName(message.substr(prefix.size(), 32)) && message.compare(prefix.size() + 32, suffix.size(), suffix) == 0;
}
}

TEST(TemporaryCacheDirectory, CreatesAUniquelyNamedDirectory)
{
    TemporaryFolder folder;
    const std::string base = folder.Path() + "/";
    const std::string first = CreateTemporaryCacheDirectory(base.c_str(), 1).c_str();
    const std::string second = CreateTemporaryCacheDirectory(base.c_str(), 1).c_str();
    for (const std::string& path : { first, second })
    {
        // Stops the test on a wrong length, since substr would throw if the path were shorter than
        // the base.
        ASSERT_EQ(base.size() + 32, path.size()) << path;
        EXPECT_EQ(base, path.substr(0, base.size()));
        EXPECT_TRUE(IsUUIDName(path.substr(base.size()))) << path;
        EXPECT_TRUE(DirectoryExists(path.c_str()));
    }
    EXPECT_NE(first, second);
}

TEST(TemporaryCacheDirectory, EveryFailedAttemptIsWarnedAbout)
{
    TemporaryFolder folder;
    // A regular file can't hold a directory, so creating anything below "plain/" fails.
    ASSERT_TRUE(WriteRawFile(folder / "plain", "x"));
    MisbehavingFileHandler everything("everything:/");
    everything.everythingExists = true;
    const struct { std::string base; int attempts; std::string warning; } cases[] = {
        { folder / "plain/", 0, "" },
        { folder / "plain/", 3, "Failed to create temporary cache directory '%s'" },
        { "everything:/", 2, "Temporary cache directory '%s' exists" },
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_STREQ("", CreateTemporaryCacheDirectory(c.base.c_str(), c.attempts).c_str());
        const std::vector<CapturedLogMessage> messages = log.GetMessages();
        // One message for each attempt also proves that a failure does not end the loop early.
        ASSERT_EQ(static_cast<size_t>(c.attempts), messages.size()) << c.base;
        for (const CapturedLogMessage& message : messages)
        {
            EXPECT_EQ(kLogTypeWarning, message.type);
            EXPECT_TRUE(IsWarningAbout(message.message, c.warning, c.base)) << message.message;
        }
    }
    // The names reported as existing must not have been created either, so the handler's root is
    // still empty.
    FileSystemEntry memoryRoot("everything:/");
    FileEntryInfoArray created(kMemTempAlloc);
    everything.Enumerate(memoryRoot, created, true, nullptr, kEnumerateKeepAll);
    EXPECT_EQ(0u, created.size());
}
