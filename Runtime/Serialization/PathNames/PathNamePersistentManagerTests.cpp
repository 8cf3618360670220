/*
 * Checks how path names become file indices, how redirections are kept, and how both meet when a
 * file is opened. The first two cases work on a bare manager and a bare table. The last one writes
 * real serialized files into the memory file system and opens them by other names through a
 * manager set up as at start-up.
 */
#include <gtest/gtest.h>
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PathNames/PathNamePersistentManager.h"
#include "Runtime/Serialization/PathNames/PathRemapTable.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    TEST(PathNamePersistentManager, CaseVariantsShareAnIndexWithTheFirstSpelling)
    {
        PathNamePersistentManager manager;
        EXPECT_EQ(-1, manager.InsertPathName("Assets/Level", false));
        EXPECT_EQ(0, manager.InsertPathName("Assets/Level", true));
        EXPECT_EQ(0, manager.InsertPathName("ASSETS/level", true));
        EXPECT_EQ(0, manager.InsertPathName("assets/LEVEL", false));
        EXPECT_EQ(-1, manager.InsertPathName("Assets/Other", false));
        EXPECT_EQ(1, manager.InsertPathName("Assets/Other", true));
        // Later calls in other cases found index 0 but did not replace the stored spelling.
        EXPECT_EQ(core::string("Assets/Level"), manager.GetPathName(0));
        ExternalFileReference reference;
        reference.pathName = "assets/other";
        // A type and a GUID that differ from the defaults show that the lookup ignores them and
        // that the manager does not keep them.
        reference.type = 3;
        reference.guid[1] = 7;
        EXPECT_EQ(1, manager.InsertExternalFileReference(reference, false));
        const ExternalFileReference stored = manager.GetExternalFileReference(1);
        EXPECT_EQ(core::string("Assets/Other"), stored.pathName);
        EXPECT_EQ(0, stored.type);
        EXPECT_EQ(0u, stored.guid[0] | stored.guid[1] | stored.guid[2] | stored.guid[3]);
    }

    TEST(PathRemapTable, FirstRemapStaysUntilRemoved)
    {
        PathRemapTable table;
        core::string found;
        // The steps run in order on one table. The second finds the entry despite its case and
        // leaves "first" in place; the third removes it; the fourth removes what is already gone,
        // without effect; the fifth can then set a new value.
        const struct { const char* from; const char* to; const char* expected; } steps[] = {
            { "Data/A", "first", "first" },
            { "data/a", "second", "first" },
            { "DATA/A", "", nullptr },
            { "data/a", "", nullptr },
            { "Data/a", "third", "third" },
        };
        for (const auto& step : steps)
        {
            table.Set(step.from, step.to);
            // The lookup uses a spelling that no step sets, so each hit depends on the comparison
            // ignoring case.
            const bool present = table.Find("data/A", found);
            EXPECT_EQ(step.expected != nullptr, present) << step.from << " " << step.to;
            if (step.expected != nullptr)
            {
                EXPECT_EQ(core::string(step.expected), found);
            }
        }
    }

    // The extra resources name, in any case, opens the file under its exact
    // (relative) name, resolved against the engine's current directory.
    TEST(PathNamePersistentManager, StartupRemapsOpenTheBuiltinFiles)
    {
        GetFileSystem()->AcquireMemoryFileSystem();
        // The extra resources redirect to a relative name, so this directory decides where they
        // are found: mem:/startup/Resources/tarvo_builtin_extra.
        const core::string previous = SetCurrentDirectory(core::string("mem:/startup"));
        SerializedFileWriter writer;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        ASSERT_TRUE(writer.WriteToBytes(bytes));
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), "mem:/startup/Resources/tarvo_builtin_extra"));
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), "mem:/player/Data/tarvo default resources"));
        {
            // The inner scope destroys the manager, and with it the files it opened, before the
            // directory is restored and the memory file system released.
            PathNamePersistentManager manager;
            SetStartupPathRemaps(manager, "mem:/player");
            SerializedFile* extra = manager.GetSerializedFile("RESOURCES/TARVO_BUILTIN_EXTRA");
            ASSERT_NE(nullptr, extra);
            // The extra file opens without the built-in option, while the default resources below
            // must open with it.
            EXPECT_EQ(0u, extra->GetReadFlags() & kBuiltinResourcesOpenOption);
            SerializedFile* defaults = manager.GetSerializedFile("Library/Tarvo Default Resources");
            ASSERT_NE(nullptr, defaults);
            EXPECT_NE(0u, defaults->GetReadFlags() & kBuiltinResourcesOpenOption);
        }
        SetCurrentDirectory(previous);
        GetFileSystem()->ReleaseMemoryFileSystem();
    }
}
