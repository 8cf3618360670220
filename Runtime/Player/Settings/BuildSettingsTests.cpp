// Build settings: the version check, scene lookup, level names and the
// class and script hashes.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

// Stands at global scope, outside the unnamed namespace below, so that the comparison templates of
// gtest find it by argument-dependent lookup on Hash128.
static bool operator==(const Hash128& a, const Hash128& b)
{
    return a.u64[0] == b.u64[0] && a.u64[1] == b.u64[1];
}

namespace
{
    class ScopedBuildSettings : public ScopedGlobalManager<BuildSettings>
    {
    public:
        ScopedBuildSettings() : ScopedGlobalManager(kBuildSettingsSlot, &TypeRecords::BuildSettings) {}
    };

    // The first argument fills u64[0], the word that sorts first, so HashOf(1, 5) is below
    // HashOf(2, 0).
    Hash128 HashOf(uint64_t high, uint64_t low)
    {
        Hash128 hash;
        hash.u64[0] = high;
        hash.u64[1] = low;
        return hash;
    }

    // A writable source: every field away from its default.
    void FillBuildSettings(BuildSettings& settings, const char* version)
    {
        // The names cover the lookup's cases: "Menu" is a prefix of "Menu2", and the third path
        // lies outside "Assets/", so its short form keeps the "Other/" folder.
        settings.scenes = { core::string("Assets/Scenes/Menu.tarvo"), core::string("Assets/Scenes/Level.tarvo"),
            core::string("Other/Scenes/Menu2.tarvo") };
        settings.buildTags = { core::string("tag") };
        settings.enabledVRDevices = { core::string("None") };
        settings.buildGUID.data[2] = 77;
        settings.hasSoftShadows = false;
        settings.hasClusterRendering = true;
        // The version is the caller's choice, so the same data serves both the accepted and the
        // rejected reads.
        settings.m_Version = version;
        // Set to a non-empty value so that an empty token after reading shows it was left out of
        // the written data.
        settings.m_AuthToken = "secret";
        // Unsorted, with a class no one registered.
        settings.runtimeClassHashes.push_back(RuntimeClassHash{ &TypeRecords::Transform, HashOf(4, 0) });
        // The registry makes a placeholder record for this ID; the reading side resolves the
        // stored ID to a record through the same registry.
        settings.runtimeClassHashes.push_back(RuntimeClassHash{ GetTypeRegistry().GetOrCreateTypeForClassID(987654), HashOf(9, 9) });
        settings.runtimeClassHashes.push_back(RuntimeClassHash{ &TypeRecords::GameObject, HashOf(1, 2) });
        // These go in by ascending key because Transfer does not sort them and GetScriptHash
        // relies on the order. Two keys share the high word 1, so finding the right one takes the
        // low word.
        settings.scriptHashes.push_back(ScriptHash{ HashOf(1, 1), HashOf(10, 10) });
        settings.scriptHashes.push_back(ScriptHash{ HashOf(1, 5), HashOf(50, 50) });
        settings.scriptHashes.push_back(ScriptHash{ HashOf(2, 0), HashOf(20, 20) });
        settings.m_GraphicsAPIs.push_back(11);
        settings.m_GraphicsAPIs.push_back(8);
    }

    // Each call builds its own settings object and drops it on return, so values from one read
    // cannot carry over into the next.
    void WithFresh(const std::function<void(BuildSettings&)>& body)
    {
        ScopedBuildSettings fresh;
        body(*fresh);
    }

    TEST(BuildSettings, EveryKindReadsTheFieldsAndSortsTheClassHashes)
    {
        ScopedBuildSettings source;
        FillBuildSettings(*source, "5.0.0b2");
        ExpectEveryKindReads<BuildSettings>(*source, WithFresh, [](BuildSettings& read) {
            ASSERT_EQ(3u, read.scenes.size());
            EXPECT_STREQ("Assets/Scenes/Level.tarvo", read.scenes[1].c_str());
            ASSERT_EQ(1u, read.buildTags.size());
            EXPECT_EQ(77u, read.buildGUID.data[2]);
            EXPECT_FALSE(read.hasSoftShadows);
            // Left at its default of true by FillBuildSettings and stored right before
            // hasSoftShadows, which is false, so bytes read one place off would show.
            EXPECT_TRUE(read.hasShadows);
            EXPECT_TRUE(read.hasClusterRendering);
            EXPECT_STREQ("5.0.0b2", read.m_Version.c_str());
            // The token is never written.
            EXPECT_TRUE(read.m_AuthToken.empty());
            // Compares types alone, which is the order that GetRuntimeClassHash needs; the
            // tie-break by hash is not checked here.
            EXPECT_TRUE(std::is_sorted(read.runtimeClassHashes.begin(), read.runtimeClassHashes.end(),
                [](const RuntimeClassHash& a, const RuntimeClassHash& b) { return a.type < b.type; }));
            EXPECT_EQ(HashOf(4, 0), read.GetRuntimeClassHash(&TypeRecords::Transform));
            EXPECT_EQ(HashOf(1, 2), read.GetRuntimeClassHash(&TypeRecords::GameObject));
            // Asking for the same ID again must give the record that reading resolved, or the
            // lookup by address two lines down would find nothing.
            const TypeRecord* placeholder = GetTypeRegistry().GetOrCreateTypeForClassID(987654);
            EXPECT_STREQ("[UNREGISTERED]", placeholder->className);
            EXPECT_EQ(HashOf(9, 9), read.GetRuntimeClassHash(placeholder));
            // Camera was not among the pairs, so this covers the zero hash for a missing type.
            EXPECT_EQ(Hash128(), read.GetRuntimeClassHash(&TypeRecords::Camera));
            EXPECT_EQ(HashOf(50, 50), read.GetScriptHash(HashOf(1, 5)));
            EXPECT_EQ(HashOf(20, 20), read.GetScriptHash(HashOf(2, 0)));
            // The key lies between the stored (1, 1) and (1, 5). The search stops at (1, 5), which
            // must not be taken for a match.
            EXPECT_EQ(Hash128(), read.GetScriptHash(HashOf(1, 2)));
            ASSERT_EQ(2u, read.m_GraphicsAPIs.size());
            // The values went in as 11 and then 8, so this also shows that the list keeps its
            // order and is not sorted.
            EXPECT_EQ(8, read.m_GraphicsAPIs[1]);
        });
    }

    TEST(BuildSettings, TheTypeTreeStoresTheBytesAndMapsAsTheFileFormatSays)
    {
        ScopedBuildSettings source;
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        EXPECT_EQ(2, tree.Root().GetNode().m_Version);
        TypeTreeIterator field = tree.Root().Children();
        int bytes = 0;
        // Walks the fields stored ahead of the version string and counts those one byte wide;
        // wider ones, such as the string lists, are passed over.
        while (!field.IsNull() && std::string(field.Name()) != "m_Version")
        {
            if (field.GetNode().m_ByteSize == 1)
            {
                ++bytes;
                const bool aligned = (field.GetNode().m_MetaFlag & kMetaAlignBytes) != 0;
                // True on both sides for the last flag and false on both for the others: the
                // single Align call in Transfer marks just the field before it.
                EXPECT_EQ(std::string(field.Name()) == "hasClusterRendering", aligned) << field.Name();
            }
            field = field.Next();
        }
        // Eight flags and six reserved bytes; adding or removing a one-byte field ahead of
        // m_Version changes this number and the file format with it.
        EXPECT_EQ(14, bytes);
        while (!field.IsNull() && std::string(field.Name()) != "runtimeClassHashes")
            field = field.Next();
        ASSERT_FALSE(field.IsNull());
        EXPECT_STREQ("map", field.Type());
        // Steps from the map to its first child, then to that node's second child, which describes
        // one element.
        const TypeTreeIterator pair = field.Children().Children().Next();
        EXPECT_STREQ("pair", pair.Type());
        EXPECT_STREQ("Type*", pair.Children().Type());
        // The type name says "Type*", but what is stored is the int32_t class ID, hence four
        // bytes.
        EXPECT_EQ(4, pair.Children().GetNode().m_ByteSize);
        EXPECT_STREQ("Hash128", pair.Children().Next().Type());
    }

    // The engine logs to stdout; death tests match what the child wrote to
    // stderr.
    void LogToStderr()
    {
        // Text still buffered has to go out before the descriptor is replaced, or it would end up
        // in stderr with the output being matched.
        fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }

    // Runs in the child process of a death test and does not return: a rejected version exits with
    // 1 inside the read, and an accepted one reaches the exit with 0 at the end.
    void ReadStoredVersion(const char* version)
    {
        LogToStderr();
        ScopedBuildSettings source;
        FillBuildSettings(*source, version);
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*source, written, 0);
        ScopedBuildSettings read;
        ReadObjectFromBuffer(*read, written, 0);
        std::exit(0);
    }

    TEST(BuildSettingsDeathTest, SettingsOlderThanFiveOrWithoutAVersionEndTheProcess)
    {
        // In this style the child starts the test binary anew and runs the test up to the
        // statement, instead of continuing from a fork in the middle of a process that may have
        // threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A beta ranks above the alpha 5.0.0a1, so 5.0.0b2 is accepted while 4.7.2f1 is not.
        EXPECT_EXIT(ReadStoredVersion("5.0.0b2"), ::testing::ExitedWithCode(0), "");
        EXPECT_EXIT(ReadStoredVersion("4.7.2f1"), ::testing::ExitedWithCode(1), "Incompatible build settings.");
        // Data without m_Version keeps the default 1.6.0.
        EXPECT_EXIT(
            {
                LogToStderr();
                TypeTree tree;
                BuildTestTypeTree(tree, { { 0, "BuildSettings", "Base", -1 }, { 1, "int", "unrelated", 4 } });
                ScopedBuildSettings read;
                SafeReadWith(tree, Bytes(4, 0), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "Incompatible build settings.");
    }

    TEST(BuildSettings, ScenesAreFoundByFileNameFullPathOrShortPath)
    {
        ScopedBuildSettings settings;
        FillBuildSettings(*settings, "5.0.0f1");
        const struct
        {
            const char* name;
            int32_t index;
        } rows[] = {
            { "menu", 0 }, { "LEVEL", 1 }, { "Menu2", 2 }, { "Scenes", -1 }, { "Assets", -1 }, { "Menu.tarvo", -1 },
            { "assets/scenes/menu.tarvo", 0 }, { "Scenes/Menu", 0 }, { "scenes/level", 1 },
            { "Other/Scenes/Menu2", 2 }, { "Other/Scenes/Menu2.tarvo", 2 }, { "Scenes/Menu.tarvo", -1 }, { "", -1 },
        };
        // Rows without a slash must equal a file name without extension, so "Menu.tarvo" gives -1.
        // "Scenes/Menu.tarvo" also gives -1: it is neither the full path, as "Assets/" is absent,
        // nor the short one, which has no extension.
        for (const auto& row : rows)
            EXPECT_EQ(row.index, settings->GetSceneIndex(core::string(row.name))) << row.name;

        EXPECT_STREQ("Assets/Scenes/Level.tarvo", settings->GetScenePathAt(1).c_str());
        EXPECT_STREQ("", settings->GetScenePathAt(-1).c_str());
        // Three scenes make 3 the first index past the end.
        EXPECT_STREQ("", settings->GetScenePathAt(3).c_str());

        // The scenes were assigned directly, so the level names do not exist until this call
        // builds them.
        settings->AwakeAfterLoad(kDidLoadFromDisk);
        ASSERT_EQ(3u, settings->GetLevelNames().size());
        EXPECT_STREQ("level2", settings->GetLevelNames()[2].c_str());
    }

    TEST(BuildSettings, ShortAndFullScenePaths)
    {
        const struct
        {
            const char* path;
            const char* full;
            const char* shortPath;
        } rows[] = {
            { "Scenes/Menu", "Assets/Scenes/Menu.tarvo", "Scenes/Menu" },
            { "assets/Menu.tarvo", "assets/Menu.tarvo", "Menu" },
            { "Assets/Scenes/Menu.tarvo", "Assets/Scenes/Menu.tarvo", "Scenes/Menu" },
            { "Other/Menu.scene", "Assets/Other/Menu.scene.tarvo", "Other/Menu" },
        };
        // The two conversions are not inverses: "Other/Menu.scene" gets a second extension in its
        // full form and loses its own in the short one.
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.path);
            EXPECT_STREQ(row.full, GetFullScenePath(core::string(row.path)).c_str());
            EXPECT_STREQ(row.shortPath, GetShortScenePath(core::string(row.path)).c_str());
        }
    }
}
