/*
 * Checks the redirect against the real file system, with two small bundles written to a temporary
 * folder. The first test follows the handler from unmounted through two mounted bundles and back,
 * reading a file on the way; the second needs no bundle, since the path functions look only at the
 * string. Both use the process-wide instance, so a test has to leave it unmounted.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveTestBuilders.h"
#include "Runtime/Files/Archive/AssetBundleFileSystem.h"
#include "Runtime/Files/FileSystem.h"

namespace
{
// The caller owns the returned reader and must call Release on it. EXPECT is used because gtest's
// ASSERT macros need a function returning void.
ArchiveStorageReader* OpenBundle(const std::string& path, const char* prefix)
{
    ArchiveStorageReader* reader = NewWithLabel<ArchiveStorageReader>(kMemFile);
    EXPECT_EQ(kArchiveReadOK, reader->Open(path.c_str(), 0));
    reader->ReleaseFile();
    reader->SetMountPrefix(core::string(prefix));
    return reader;
}
}

TEST(AssetBundleFileSystem, MountedWhileBundlesAreAndRedirectsEntries)
{
    AssetBundleFileSystem* bundles = GetAssetBundleFileSystem();
    ASSERT_FALSE(bundles->IsMounted());
    EXPECT_EQ(GetFileSystem()->GetDefaultHandler(), GetFileSystem()->FindHandler("archive:/CAB-1/data"));

    TemporaryFolder folder;
    const std::vector<uint8_t> data = CompressibleBytes(500);
    // Both bundles name their file "data", so only the mount prefixes keep them apart. Each node
    // covers its whole 500-byte block, one LZ4-compressed and one stored plainly.
    ASSERT_TRUE(WriteRawBytes(folder / "one.bundle", BuildCurrentArchive({ Lz4Block(data) }, { { "data", 0, 500, 4 } })));
    ASSERT_TRUE(WriteRawBytes(folder / "two.bundle", BuildCurrentArchive({ StoredBlock(data) }, { { "data", 0, 500, 4 } })));
    ArchiveStorageReader* one = OpenBundle(folder / "one.bundle", "CAB-1/");
    ArchiveStorageReader* two = OpenBundle(folder / "two.bundle", "CAB-2/");
    ASSERT_TRUE(bundles->MountArchive(one));
    ASSERT_TRUE(bundles->MountArchive(two));
    EXPECT_EQ(static_cast<FileSystemHandler*>(bundles), GetFileSystem()->FindHandler("archive:/CAB-1/data"));

    // The entry is bound to a handler on construction, so it has to be made after the mount.
    FileSystemEntry entry("archive:/CAB-1/data");
    EXPECT_EQ(static_cast<FileSystemHandler*>(bundles->GetArchiveFileSystem()), entry.handler);
    FileAccessor file;
    ASSERT_TRUE(file.Open(entry, kFileModeRead));
    std::vector<uint8_t> read(500);
    uint64_t count = 0;
    ASSERT_TRUE(file.Read(500, read.data(), count));
    EXPECT_EQ(data, read);
    EXPECT_TRUE(file.Close());

    bundles->UnmountArchive(one);
    EXPECT_TRUE(bundles->IsMounted());
    EXPECT_FALSE(FileSystemEntry("archive:/CAB-1/data").Exists());
    EXPECT_TRUE(FileSystemEntry("archive:/CAB-2/data").Exists());
    bundles->UnmountArchive(two);
    EXPECT_FALSE(bundles->IsMounted());
    EXPECT_EQ(GetFileSystem()->GetDefaultHandler(), GetFileSystem()->FindHandler("archive:/CAB-2/data"));
    // Released only after unmounting, because a mounted reader must stay alive.
    one->Release();
    two->Release();
}

TEST(AssetBundleFileSystem, MakesPathsAbsoluteUnderItsRoot)
{
    AssetBundleFileSystem* bundles = GetAssetBundleFileSystem();
    EXPECT_EQ(core::string("archive:/x"), bundles->ToAbsolute("x"));
    EXPECT_EQ(core::string("archive:/y/z"), bundles->ToAbsolute("archive:/y/z"));
    EXPECT_TRUE(bundles->Handles("archive:/anything"));
    // The prefix counts only at the very start of the path.
    EXPECT_FALSE(bundles->Handles("/archive:/anything"));
    EXPECT_STREQ("ArchiveRedirect", bundles->Name());
}
