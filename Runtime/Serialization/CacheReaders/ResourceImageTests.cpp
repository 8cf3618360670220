/*
 * Checks that a ResourceImage holds a file's exact bytes, whether the file comes from a real
 * folder or from a file handler in memory. The handler can also report a wrong length, which makes
 * a read come up short; the log capture then shows that the failure was reported.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Logging/LogType.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/MisbehavingFileHandler.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderTestSupport.h"
#include "Runtime/Serialization/CacheReaders/ResourceImage.h"
#include "Tests/Support/LogSink.h"

namespace
{
const char kIncomplete[] = "Resource image couldn't be loaded completely";

std::string ImageBytes(const ResourceImage& image)
{
    return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetSize());
}

TEST(ResourceImageTests, HoldsTheWholeFile)
{
    TemporaryFolder folder;
    const std::string pattern = MakePattern(70000);
    const std::string paths[] = { folder / "data.resS", "resourcetest:/data.resS" };
    // Serves the second path, so it has to exist before the loop writes there.
    MisbehavingFileHandler memory("resourcetest:/");
    for (const std::string& path : paths)
    {
        ASSERT_TRUE(WriteBytesToFile(pattern.data(), pattern.size(), path.c_str()));
        ResourceImage image(path.c_str());
        EXPECT_EQ(ImageBytes(image), pattern) << path;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetData()) % 16, 0u);
    }
    WriteRawFile(folder / "empty", "");
    // Nothing is allocated for an empty file and the data pointer stays null, so the size is what
    // gets checked.
    ResourceImage empty((folder / "empty").c_str());
    EXPECT_EQ(empty.GetSize(), 0u);
}

TEST(ResourceImageTests, AFileThatCannotBeReadWholeIsReportedAndKeptAsFarAsRead)
{
    MisbehavingFileHandler memory("resourcetest:/");
    const std::string pattern = MakePattern(300);
    ASSERT_TRUE(WriteBytesToFile(pattern.data(), pattern.size(), "resourcetest:/short.resS"));
    // The handler reports 20 bytes more than the file holds.
    memory.extraSize = 20;
    LogCapture log;
    ResourceImage image("resourcetest:/short.resS");
    EXPECT_TRUE(log.ExpectMessage(kIncomplete, kLogTypeError));
    // The image has the reported 320 bytes: 300 that were read, then 20 left from the
    // constructor's zero fill.
    EXPECT_EQ(ImageBytes(image), pattern + std::string(20, '\0'));

    memory.extraSize = 0;
    ResourceImage missing("resourcetest:/missing.resS");
    EXPECT_TRUE(log.ExpectMessage(kIncomplete, kLogTypeError));
    EXPECT_EQ(missing.GetSize(), 0u);
}
}
