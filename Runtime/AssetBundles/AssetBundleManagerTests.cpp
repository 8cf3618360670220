/*
 * Runs the name table, the scene tables and preload collection against the one manager the process
 * shares, so a test must leave no entry behind for the next. The fixture builds bundles in memory
 * and destroys them when it ends, which also unregisters them; registering is left to each test.
 * The derived fixture adds serialized files in the memory file system, so that preload collection
 * meets objects that have an instance ID and a class but are not loaded.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// One row of a bundle's container: the asset's path, its instance ID and the IDs to be loaded
// along with it. Scene rows use asset 0 and an empty preload list.
struct ContainerEntry
{
    const char* key;
    int32_t asset;
    std::vector<int32_t> preload;
};

// Bundles made for a test, destroyed (and so unregistered) with it.
class AssetBundleManagerTest : public ::testing::Test
{
protected:
    // Runs after a derived fixture's destructor, so the memory files are already gone when the
    // bundles are destroyed. The final lookup proves that destroying a bundle took its name out of
    // the shared table.
    ~AssetBundleManagerTest() override
    {
        for (AssetBundle* bundle : m_Bundles)
            DestroySingleObject(bundle);
        EXPECT_EQ(nullptr, m_Manager.FindAssetBundleByName("shared"));
    }

    // Builds a bundle without an archive and does not register it. The preload lists of all
    // entries go into one table, and each entry keeps its slice: lists of two IDs and one ID give
    // (index 0, size 2) and (index 2, size 1).
    AssetBundle* Make(const char* objectName, const char* bundleName, bool scenes, std::initializer_list<ContainerEntry> entries = {},
        std::initializer_list<const char*> dependencies = {})
    {
        AssetBundle* bundle = NewWithLabel<AssetBundle>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(bundle);
        bundle->SetName(objectName);
        bundle->SetAssetBundleName(bundleName);
        bundle->m_IsStreamedSceneAssetBundle = scenes;
        for (const ContainerEntry& entry : entries)
        {
            AssetInfo info;
            // Read before the IDs are appended, so it is the start of this entry's slice.
            info.preloadIndex = (int32_t)bundle->m_PreloadTable.size();
            info.preloadSize = (int32_t)entry.preload.size();
            info.asset.SetInstanceID(entry.asset);
            for (int32_t id : entry.preload)
                bundle->m_PreloadTable.push_back(PPtr<Object>(id));
            bundle->m_Container.insert(std::make_pair(core::string(entry.key), info));
        }
        for (const char* name : dependencies)
        {
            bundle->m_Dependencies.emplace_back();
            bundle->m_Dependencies.back().assign(name, kMemString);
        }
        // The container was filled by hand, so the lookup by asset has to be rebuilt once all
        // entries are in.
        bundle->RebuildAssetLookup();
        m_Bundles.push_back(bundle);
        return bundle;
    }

    // Destroys a bundle in mid-test. It is taken off the list first, or the fixture would destroy
    // it a second time. The bundle must come from Make and still be listed, since erasing end() is
    // undefined.
    void Unload(AssetBundle* bundle)
    {
        m_Bundles.erase(std::find(m_Bundles.begin(), m_Bundles.end(), bundle));
        DestroySingleObject(bundle);
    }

    // Holds the read lock for the lookup, as the manager demands of its caller, and copies the
    // path out. The path starts empty on each call, so an empty result means that none was stored.
    AssetBundle* FindScene(const char* text, std::string& scenePath)
    {
        core::string path(kMemString);
        ScopedReadLock lock(m_Manager.GetLock());
        AssetBundle* bundle = m_Manager.FindAssetBundleForScene(text, path);
        scenePath = path.c_str();
        return bundle;
    }

    AssetBundleManager& m_Manager = GetAssetBundleManager();
    std::vector<AssetBundle*> m_Bundles;
};

TEST_F(AssetBundleManagerTest, NameTableKeepsTheNewestBundleOfAName)
{
    AssetBundle* first = Make("first", "shared", false);
    AssetBundle* other = Make("other", "another", false);
    AssetBundle* second = Make("second", "shared", false);
    // The order matters: "second" is registered last and takes over the name "shared" from
    // "first".
    for (AssetBundle* bundle : { first, other, second })
        m_Manager.RegisterAssetBundle(bundle);
    EXPECT_EQ(second, m_Manager.FindAssetBundleByName("shared"));
    EXPECT_EQ(other, m_Manager.FindAssetBundleByName("another"));
    // Unloading the older bundle leaves the newer one registered.
    Unload(first);
    EXPECT_EQ(second, m_Manager.FindAssetBundleByName("shared"));
    Unload(second);
    EXPECT_EQ(nullptr, m_Manager.FindAssetBundleByName("shared"));
    EXPECT_EQ(other, m_Manager.FindAssetBundleByName("another"));
}

// A bundle without an archive logs an error on Unload, yet still leaves the name table. The object
// itself stays in memory, so the fixture remains responsible for destroying it.
TEST_F(AssetBundleManagerTest, UnloadWithoutArchiveOnlyUnregisters)
{
    AssetBundle* bundle = Make("plain", "shared", false);
    m_Manager.RegisterAssetBundle(bundle);
    LogCapture log;
    bundle->Unload(true);
    log.ExpectMessage("Resource file has already been unloaded.", kLogTypeError);
    EXPECT_EQ(nullptr, m_Manager.FindAssetBundleByName("shared"));
    EXPECT_EQ(bundle, FindObjectInMemory(bundle->GetInstanceID()));
}

// The first bundle to register a scene keeps it, the reverse of the rule for bundle names.
// Unloading the refused bundle must not remove the entries of the first one, neither by scene name
// nor by path.
TEST_F(AssetBundleManagerTest, SecondBundleOfARegisteredSceneTakesNothingOver)
{
    AssetBundle* first = Make("first", "", true, { { "Assets/Scenes/Level1.tarvo", 0, {} } });
    AssetBundle* second = Make("second", "", true, { { "Assets/Scenes/Level1.tarvo", 0, {} } });
    m_Manager.RegisterAssetBundle(first);
    {
        LogCapture log;
        m_Manager.RegisterAssetBundle(second);
        log.ExpectMessage("Scene 'Assets/Scenes/Level1.tarvo' from AssetBundle 'second' is already registered with another AssetBundle 'first'.",
            kLogTypeWarning);
    }
    std::string path;
    EXPECT_EQ(first, FindScene("Level1", path));
    EXPECT_EQ(first, FindScene("Scenes/Level1", path));
    Unload(second);
    EXPECT_EQ(first, FindScene("Level1", path));
    EXPECT_EQ(first, FindScene("Assets/Scenes/Level1.tarvo", path));
    Unload(first);
    EXPECT_EQ(nullptr, FindScene("Level1", path));
}

TEST_F(AssetBundleManagerTest, SceneLookupByNameAndByPath)
{
    AssetBundle* scenes = Make("scenes", "", true,
        { { "Assets/B/Level1.tarvo", 0, {} }, { "Assets/A/LEVEL1.tarvo", 0, {} }, { "Assets/Scenes/Level1.tarvo", 0, {} } });
    m_Manager.RegisterAssetBundle(scenes);
    struct Case
    {
        const char* text;
        bool found;
        const char* scenePath;
    };
    // Text with a slash is completed to a full path and must then match byte for byte:
    // "Scenes/Level1" becomes "Assets/Scenes/Level1.tarvo" and is found, while "scenes/level1"
    // differs in case and is not.
    const Case cases[] = {
        // The name table compares bytes; the path is the first key whose
        // name matches ignoring case ("A/LEVEL1" sorts first).
        { "Level1", true, "Assets/A/LEVEL1.tarvo" },
        { "LEVEL1", true, "Assets/A/LEVEL1.tarvo" },
        { "level1", false, "" },
        { "Scenes/Level1", true, "Assets/Scenes/Level1.tarvo" },
        { "Assets/Scenes/Level1", true, "Assets/Scenes/Level1.tarvo" },
        { "Assets/Scenes/Level1.tarvo", true, "Assets/Scenes/Level1.tarvo" },
        { "scenes/level1", false, "" },
        { "assets/Scenes/Level1.TARVO", false, "" },
    };
    for (const Case& c : cases)
    {
        std::string path;
        EXPECT_EQ(c.found ? scenes : nullptr, FindScene(c.text, path)) << c.text;
        EXPECT_EQ(c.scenePath, path) << c.text;
    }
    core::string archivePath;
    EXPECT_FALSE(m_Manager.GetSceneArchivePath("Level1", archivePath)); // no archive
}

// Keeps the memory file system acquired for the whole test, since both files live under "mem:/".
class AssetBundlePreloadTest : public AssetBundleManagerTest
{
protected:
    AssetBundlePreloadTest() { GetFileSystem()->AcquireMemoryFileSystem(); }
    // Each file is unloaded and its instance IDs are forgotten while the memory file system is
    // still held; only then is that released.
    ~AssetBundlePreloadTest() override
    {
        for (const char* path : { kFileA, kFileB })
        {
            GetPersistentManager()->UnloadFile(path, true);
            GetPersistentManager()->RemoveInstanceIDsOfFile(path);
        }
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    // Objects given as (local ID, class ID), without data.
    static void WriteFile(const char* path, std::initializer_list<std::pair<int64_t, int32_t> > objects)
    {
        SerializedFileWriter writer;
        for (const auto& object : objects)
        {
            SerializedFileWriterObject entry;
            entry.localID = object.first;
            entry.classID = object.second;
            writer.AddObject(entry);
        }
        // A fatal assertion leaves only this helper, so the test itself carries on after a failed
        // write.
        ASSERT_TRUE(writer.WriteToFile(path));
    }

    static int32_t ID(const char* path, int64_t localID) { return GetPersistentManager()->GetInstanceIDFromPathAndLocalID(path, localID); }

    static constexpr const char* kFileA = "mem:/PreloadA.assets";
    static constexpr const char* kFileB = "mem:/PreloadB.assets";
};

// Starting from a1 and m, a1 brings in a3 and b1 from the main bundle's own container. The
// dependency's container then adds a2 for a3 and b5 for b1. The scripts a2 and b5 come first in
// the result, and with onlyScripts they are all that remains, so even the starting IDs are
// dropped.
TEST_F(AssetBundlePreloadTest, CollectPreloadDataFollowsDependenciesAndOrdersScriptsFirst)
{
    const int32_t kTextAsset = 49, kScript = 115;
    WriteFile(kFileA, { { 1, kTextAsset }, { 2, kScript }, { 3, kTextAsset } });
    WriteFile(kFileB, { { 1, kTextAsset }, { 5, kScript }, { 7, kTextAsset } });
    const int32_t a1 = ID(kFileA, 1), a2 = ID(kFileA, 2), a3 = ID(kFileA, 3);
    const int32_t b1 = ID(kFileB, 1), b5 = ID(kFileB, 5), b7 = ID(kFileB, 7);
    Object* inMemory = Object::Produce(TestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t m = inMemory->GetInstanceID();

    // "missing" is never registered; a dependency that cannot be found by name must be passed over
    // without stopping the search in "dep".
    AssetBundle* main = Make("main", "main", false, { { "a1", a1, { a3, b1 } }, { "m", m, { b7 } } }, { "missing", "dep" });
    AssetBundle* dependency = Make("dep", "dep", false, { { "b1", b1, { b5 } }, { "a3", a3, { a2 } } });
    m_Manager.RegisterAssetBundle(main);
    m_Manager.RegisterAssetBundle(dependency);

    for (bool onlyScripts : { false, true })
    {
        dynamic_array<int32_t> ids;
        ids.push_back(a1);
        ids.push_back(m);
        // The last argument says that this thread does not hold the manager's lock.
        m_Manager.CollectPreloadData(main, main->m_Dependencies, ids, onlyScripts, false);
        // The object in memory is kept but not followed (b7 stays out).
        const std::vector<int32_t> expected = onlyScripts ? std::vector<int32_t>{ a2, b5 } : std::vector<int32_t>{ a2, b5, m, a1, a3, b1 };
        EXPECT_EQ(expected, std::vector<int32_t>(ids.begin(), ids.end())) << onlyScripts;
    }
    // Not made by Make, so the fixture does not know of it and it is destroyed here.
    DestroySingleObject(inMemory);
}
}
