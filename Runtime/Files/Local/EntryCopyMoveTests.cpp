/*
 * Drives FileSystemEntry::Move between the local disk, the "mem:" handler and a "fail:" handler
 * whose operations can be made to fail. The fixture mounts the handlers around each test, and a
 * test sets the failure bits after preparing its files. Results are checked through the returned
 * value, the files left behind and the exact log messages.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/Memory/MemoryFileSystem.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A memory handler under the root "fail:" whose chosen operations fail, so
// that every failure path of a move can be reached (tests run as root, so
// permissions cannot make a file undeletable).
class FailingHandler : public MemoryFileSystem
{
public:
    // Separate bits, so that a test can combine failures.
    enum Failure { kFailDelete = 1, kFailRename = 2, kFailOpenForWrite = 4 };

    FailingHandler() : MemoryFileSystem("fail:/") {}
    int failures = 0;
    int renamesAllowed = -1; // renames that still succeed before kFailRename applies; -1: none

    bool Delete(FileSystemEntry& entry, bool recursive) override
    {
        return (failures & kFailDelete) == 0 && MemoryFileSystem::Delete(entry, recursive);
    }
    bool Rename(FileSystemEntry& from, FileSystemEntry& to) override
    {
        // The counter is only touched while kFailRename is set. With renamesAllowed at 1 the first
        // rename sees 1, lowers it to 0 and succeeds; the second sees 0 and fails. With -1 the
        // first one fails already.
        if ((failures & kFailRename) != 0 && renamesAllowed-- <= 0)
        {
            // This error makes Move fall back to copying; another one, such as
            // kFileErrorAccessDenied, would end the move at once.
            from.error = kFileErrorNotSupported;
            return false;
        }
        return MemoryFileSystem::Rename(from, to);
    }
    bool Open(FileSystemEntry& entry, FileOpenMode mode, uint32_t flags) override
    {
        // Reading stays possible, so a tree can still be copied away from this handler.
        if ((failures & kFailOpenForWrite) != 0 && mode != kFileModeRead)
        {
            entry.error = kFileErrorAccessDenied;
            return false;
        }
        return MemoryFileSystem::Open(entry, mode, flags);
    }
};

bool WriteThrough(const std::string& path, const std::string& content)
{
    FileAccessor file;
    uint64_t written = 0;
    // Close is part of the result, as a write may fail only when it is flushed.
    return file.OpenPath(path.c_str(), kFileModeWrite) && file.Write(content.size(), content.data(), written) && file.Close();
}

std::string ReadThrough(const std::string& path)
{
    FileAccessor file;
    char buffer[256];
    uint64_t read = 0;
    if (!file.OpenPath(path.c_str(), kFileModeRead) || !file.ReadAt(0, sizeof(buffer), buffer, read))
        return "<none>";
    return std::string(buffer, read);
}

bool ExistsThrough(const std::string& path)
{
    return FileSystemEntry(path.c_str()).Exists();
}

class EntryMoveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GetFileSystem()->AcquireMemoryFileSystem();
        GetFileSystem()->Mount(&m_Failing);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, and before m_Failing is destroyed, so that no
        // destroyed handler stays mounted.
        GetFileSystem()->Unmount(&m_Failing);
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    bool Move(const std::string& from, const std::string& to, uint32_t flags)
    {
        FileSystemEntry source(from.c_str());
        FileSystemEntry destination(to.c_str());
        return FileSystemEntry::Move(source, destination, flags);
    }

    TemporaryFolder m_Folder;
    FailingHandler m_Failing;
};

// Start and tail are the parts in which the messages of EntryCopyMove.cpp differ; the middle is
// common to them.
std::string MoveText(const char* start, const std::string& from, const std::string& to, const std::string& tail = ".")
{
    return std::string(start) + " file move operation from '" + from + "' to '" + to + "'" + tail;
}
}

TEST_F(EntryMoveTest, LocalToMemoryCopiesThenDeletesTheSource)
{
    const std::string from = m_Folder / "source";
    ASSERT_TRUE(WriteRawFile(from, "payload"));
    LogCapture log;
    EXPECT_TRUE(Move(from, "mem:/moved", 0));
    EXPECT_FALSE(RawPathExists(from));
    EXPECT_EQ("payload", ReadThrough("mem:/moved"));
}

TEST_F(EntryMoveTest, AnUndeletableSourceRemovesTheCopyAgain)
{
    ASSERT_TRUE(WriteThrough("fail:/source", "payload"));
    // Set only after the source is written. The copy to "mem:" succeeds, deleting the source
    // fails, and the copy is then deleted by the memory handler, which has no failures.
    m_Failing.failures = FailingHandler::kFailDelete;
    LogCapture log;
    FileSystemEntry source("fail:/source");
    FileSystemEntry destination("mem:/copy");
    EXPECT_FALSE(FileSystemEntry::Move(source, destination, 0));
    // Move sets this error when the two handlers differ, and the failing Delete does not replace
    // it.
    EXPECT_EQ(kFileErrorCrossDevice, source.error);
    EXPECT_TRUE(ExistsThrough("fail:/source"));
    EXPECT_FALSE(ExistsThrough("mem:/copy"));
}

TEST_F(EntryMoveTest, ABackupLeavesNoTraceAfterSuccessAndComesBackAfterAFailedCopy)
{
    const std::string source = m_Folder / "source";
    ASSERT_TRUE(WriteRawFile(source, "new"));
    ASSERT_TRUE(WriteThrough("mem:/dest", "old"));
    {
        LogCapture log;
        // The old content goes to mem:/dest.bak, the new is copied in, and the backup is deleted.
        EXPECT_TRUE(Move(source, "mem:/dest", FileSystemEntry::kMoveKeepBackup));
    }
    EXPECT_EQ("new", ReadThrough("mem:/dest"));
    EXPECT_FALSE(ExistsThrough("mem:/dest.bak"));

    // The source is gone now, so the copy fails; nothing was copied that
    // could be cleaned up.
    LogCapture log;
    // The destination is renamed to its backup before the copy finds the source missing. Cleanup
    // then has nothing to delete, which logs the message, and renaming the backup back restores
    // "new".
    EXPECT_FALSE(Move(source, "mem:/dest", FileSystemEntry::kMoveKeepBackup));
    log.ExpectMessage(MoveText("Unable to cleanup copied data after failed", source, "mem:/dest"), kLogTypeError);
    EXPECT_EQ("new", ReadThrough("mem:/dest"));
    EXPECT_FALSE(ExistsThrough("mem:/dest.bak"));
}

TEST_F(EntryMoveTest, EveryFailureThatLeavesSomethingBehindIsLogged)
{
    const std::string file = m_Folder / "file";
    const std::string folder = m_Folder / "folder";

    // A backup that cannot be deleted after success.
    ASSERT_TRUE(WriteRawFile(file, "new"));
    ASSERT_TRUE(WriteThrough("fail:/a", "old"));
    m_Failing.failures = FailingHandler::kFailDelete;
    {
        LogCapture log;
        // Renaming fail:/a aside and deleting the local source both work; only deleting the backup
        // fails, so the move still returns true.
        EXPECT_TRUE(Move(file, "fail:/a", FileSystemEntry::kMoveKeepBackup));
        log.ExpectMessage(MoveText("Unable to delete backup after", file, "fail:/a"), kLogTypeError);
    }
    EXPECT_TRUE(ExistsThrough("fail:/a.bak"));

    // A backup that cannot be moved back after a failed copy.
    m_Failing.failures = FailingHandler::kFailRename | FailingHandler::kFailDelete;
    // The one permitted rename makes the backup; the second, which should bring it back, fails.
    m_Failing.renamesAllowed = 1;
    {
        LogCapture log;
        EXPECT_FALSE(Move(m_Folder / "missing", "fail:/a", FileSystemEntry::kMoveKeepBackup));
        log.ExpectMessage(MoveText("Unable to cleanup copied data after failed", m_Folder / "missing", "fail:/a"), kLogTypeError);
        log.ExpectMessage(MoveText("Error while rolling data back after failed", m_Folder / "missing", "fail:/a", ". Backup is located at 'fail:/a.bak'"), kLogTypeError);
    }

    // A copy that cannot be removed again when its source stays.
    m_Failing.renamesAllowed = -1;
    // Both paths are on the failing handler, so Move tries Rename, gets kFileErrorNotSupported and
    // copies. Neither the source nor the copy can then be deleted.
    ASSERT_TRUE(WriteThrough("fail:/b", "b"));
    {
        LogCapture log;
        EXPECT_FALSE(Move("fail:/b", "fail:/c", 0));
        log.ExpectMessage(MoveText("Unable to cleanup copied data after failed", "fail:/b", "fail:/c"), kLogTypeError);
    }

    // A source folder that cannot be deleted, nor be restored from the copy.
    m_Failing.failures = 0;
    FileSystemEntry tree("fail:/tree");
    ASSERT_TRUE(tree.MakeDirectory());
    ASSERT_TRUE(WriteThrough("fail:/tree/leaf", "leaf"));
    // The tree is copied out, cannot be renamed aside and cannot be deleted. Without
    // kFailOpenForWrite, copying the leaf back would succeed and nothing would be logged.
    m_Failing.failures = FailingHandler::kFailDelete | FailingHandler::kFailRename | FailingHandler::kFailOpenForWrite;
    {
        LogCapture log;
        EXPECT_FALSE(Move("fail:/tree", folder, 0));
        log.ExpectMessage(MoveText("Error while rolling data back after failed", "fail:/tree", folder, ". Backup is located at '" + folder + "'"), kLogTypeError);
    }
    // The log names this folder as the backup, so the data must really be there.
    EXPECT_EQ("leaf", ReadRawFile(folder + "/leaf"));
}
