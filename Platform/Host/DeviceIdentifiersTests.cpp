/*
 * Checks that an identifier persists in its folder, that bad contents are replaced, and that a
 * failed write still yields an identifier. The tests work in temporary folders and call
 * LoadOrCreateDeviceIdentifier directly, because GetVendorIdentifier answers only once per
 * process.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Platform/Host/DeviceIdentifiers.h"
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/HostTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
std::string Stored(const TemporaryFolder& folder)
{
    core::string contents;
    return ReadWholeFile(folder.File(kDeviceIdentifierFileName).c_str(), contents) ? contents.c_str() : "<none>";
}
}

TEST(DeviceIdentifiers, OneIdentifierPerFolderKeptAcrossRestarts)
{
    TemporaryFolder first;
    TemporaryFolder second;
    // This subfolder does not exist yet, so the first call also has to create it.
    const std::string library = first.path + "/Library";
    const std::string made = LoadOrCreateDeviceIdentifier(library.c_str()).c_str();
    ASSERT_EQ(36u, made.size());
    // A second call stands for a restart: nothing is cached in between, so the match must come
    // from the file.
    EXPECT_EQ(made, LoadOrCreateDeviceIdentifier(library.c_str()).c_str());
    EXPECT_NE(made, LoadOrCreateDeviceIdentifier(second.path.c_str()).c_str());
    core::string kept;
    ASSERT_TRUE(ReadWholeFile((library + "/" + kDeviceIdentifierFileName).c_str(), kept));
    EXPECT_EQ(made, kept.c_str());
}

TEST(DeviceIdentifiers, AFileHoldingNoIdentifierIsReplacedAndReported)
{
    // The near misses are one character short, one too long through a newline, a plus sign where
    // index 8 needs a dash, and lower-case letters.
    const char* const contents[] = { "", "not an identifier", "01234567-89AB-CDEF-000F-F0FF1020304", "01234567-89AB-CDEF-000F-F0FF1020304A\n",
        "01234567+89AB-CDEF-000F-F0FF1020304A", "01234567-89ab-CDEF-000F-F0FF1020304A" };
    for (const char* text : contents)
    {
        TemporaryFolder folder;
        ASSERT_TRUE(WriteFileAtomically(folder.File(kDeviceIdentifierFileName).c_str(), text, strlen(text)));
        LogCapture log(LogCapture::kAllowErrors);
        const std::string made = LoadOrCreateDeviceIdentifier(folder.path.c_str()).c_str();
        EXPECT_NE(text, made);
        EXPECT_EQ(made, Stored(folder)) << text;
        // Exactly one message: the replacement is reported and the write that follows succeeds.
        EXPECT_EQ(1u, log.GetMessages().size()) << text;
    }
    TemporaryFolder valid;
    const char* const identifier = "01234567-89AB-CDEF-000F-F0FF1020304A";
    ASSERT_TRUE(WriteFileAtomically(valid.File(kDeviceIdentifierFileName).c_str(), identifier, strlen(identifier)));
    EXPECT_STREQ(identifier, LoadOrCreateDeviceIdentifier(valid.path.c_str()).c_str());
}

TEST(DeviceIdentifiers, AFolderThatCannotHoldTheFileStillGivesAnIdentifier)
{
    TemporaryFolder folder;
    const std::string blocked = folder.File("plain-file");
    // A plain file sits where the folder should be, so the file inside it can be neither read nor
    // created.
    ASSERT_TRUE(WriteFileAtomically(blocked.c_str(), "x", 1));
    LogCapture log(LogCapture::kAllowErrors);
    EXPECT_EQ(36u, LoadOrCreateDeviceIdentifier(blocked.c_str()).size());
    EXPECT_EQ(1u, log.GetMessages().size());
}
