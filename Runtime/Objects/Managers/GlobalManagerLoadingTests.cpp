// The two start-up loads of the global managers. Managers are placed in
// memory under the instance IDs of their file positions, which the loads
// resolve like any reference; the manager classes built elsewhere get a
// field-less test factory for the duration of a test. PreloadData is the
// real class: the load reads its asset list.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/GlobalManagerLoadingPreloadSeam.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TestFactorySupport.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    // Pairs a class record with the factory it gets during a test. The record is held by
    // reference, so assigning its factory changes the registered class itself and has to be
    // undone.
    struct TestFactory
    {
        TypeRecord& record;
        ObjectFactory factory;
    };

    // Attach and Restore both walk this array, and its order links each record to its saved
    // factory. TagManager and PreloadData are absent because the tests use them with the factories
    // they already have.
    const TestFactory kTestFactories[] = {
        { TypeRecords::PlayerSettings, &ObjectFactoryOf<FieldlessObject<TypeRecords::PlayerSettings, GlobalGameManager> > },
        { TypeRecords::InputManager, &ObjectFactoryOf<FieldlessObject<TypeRecords::InputManager, GlobalGameManager> > },
        { TypeRecords::BuildSettings, &ObjectFactoryOf<FieldlessObject<TypeRecords::BuildSettings, GlobalGameManager> > },
        { TypeRecords::GraphicsSettings, &ObjectFactoryOf<FieldlessObject<TypeRecords::GraphicsSettings, GlobalGameManager> > },
        { TypeRecords::QualitySettings, &ObjectFactoryOf<FieldlessObject<TypeRecords::QualitySettings, GlobalGameManager> > },
        { TypeRecords::RuntimeInitializeOnLoadManager, &ObjectFactoryOf<FieldlessObject<TypeRecords::RuntimeInitializeOnLoadManager, GlobalGameManager> > },
        { TypeRecords::TimeManager, &ObjectFactoryOf<FieldlessObject<TypeRecords::TimeManager, GlobalGameManager> > },
    };

    const char kManagersPath[] = "globalgamemanagers";
    const char kAssetsPath[] = "globalgamemanagers.assets";

    // Describes one object by file, position and class. The local ID is the slot number plus 1 for
    // a manager, so slot 10 is found at local ID 11.
    struct Placed
    {
        const char* path;
        int64_t localID;
        TypeRecord* type;
    };

    // Swaps the global manager table and several class factories for test ones, and puts them back
    // afterwards. Attach and Restore must alternate: a second Attach without a Restore would save
    // the test factories as if they were the real ones.
    class GlobalManagerLoading : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(nullptr, GetPersistentManager());
            Attach();
        }

        void TearDown() override { Restore(); }

        // Test factories on, an empty table with its classes.
        void Attach()
        {
            // A copy by value, taken before the table is reset, so that Restore can bring back
            // both the managers and the classes.
            m_SavedTable = GetManagerTable();
            m_SavedFactories.clear();
            for (const TestFactory& test : kTestFactories)
            {
                m_SavedFactories.push_back(test.record.factory);
                test.record.factory = test.factory;
            }
            GetManagerTable() = ManagerTable{};
            // The reset above also dropped the table's classes. The loads skip a slot without a
            // class, so they would do nothing if these were not looked up again.
            InitializeManagerTableClasses();
        }

        // Destroys what the test placed; factories and table as before.
        void Restore()
        {
            for (Object* object : m_Objects)
                DestroySingleObject(object);
            // Emptied so that the Restore in TearDown does not destroy the same objects again
            // after a test has already called Restore itself.
            m_Objects.clear();
            // Index i works for both containers because Attach saved the factories in the order of
            // kTestFactories.
            for (size_t i = 0; i < std::size(kTestFactories); ++i)
                kTestFactories[i].record.factory = m_SavedFactories[i];
            GetManagerTable() = m_SavedTable;
        }

        // An object of the type in memory under the file position's ID.
        Object* Place(const Placed& placed)
        {
            // This is the same mapping from path and local ID that the loads use, so their lookup
            // arrives at the object placed here.
            const int32_t instanceID = GetPersistentManager()->GetInstanceIDFromPathAndLocalID(core::string(placed.path), placed.localID);
            Object* object = Object::Produce(placed.type, instanceID, kMemBaseObject, kCreateObjectDefault);
            EXPECT_NE(nullptr, object);
            // Recorded for Restore, which destroys the object; a test that calls Place must not
            // destroy it as well.
            m_Objects.push_back(object);
            return object;
        }

        void PlaceAll(const std::vector<Placed>& placed)
        {
            for (const Placed& one : placed)
                Place(one);
        }

    private:
        ManagerTable m_SavedTable;
        std::vector<ObjectFactory> m_SavedFactories;
        std::vector<Object*> m_Objects;
    };

    // Spells the message out independently of the loading code. The text must match to the
    // character, including the carriage returns.
    std::string Failure(const char* className, int slot)
    {
        return std::string("Failed to load ") + className + " (internal index #" + std::to_string(slot)
            + ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.";
    }

    // Listed in the order in which the first load asks for them: local IDs 1, 2, 11, 7, 12 and 20
    // serve slots 0, 1, 10, 6, 11 and 19. The two helpers below pick entries by index, so
    // reordering this list changes what they alter.
    const std::vector<Placed> kEarlyManagers = {
        { kManagersPath, 1, &TypeRecords::PlayerSettings }, { kManagersPath, 2, &TypeRecords::InputManager },
        { kManagersPath, 11, &TypeRecords::BuildSettings }, { kManagersPath, 7, &TypeRecords::GraphicsSettings },
        { kManagersPath, 12, &TypeRecords::QualitySettings }, { kManagersPath, 20, &TypeRecords::RuntimeInitializeOnLoadManager },
    };

    // The early managers with a TagManager where BuildSettings belongs.
    std::vector<Placed> EarlyManagersWithWrongBuildSettings()
    {
        std::vector<Placed> placed = kEarlyManagers;
        // Index 2 is the BuildSettings entry at local ID 11. TagManager is also a global manager,
        // so only a test against the slot's exact class or its subclasses rejects it.
        placed[2].type = &TypeRecords::TagManager;
        return placed;
    }

    // The early managers without the InputManager at path ID 2.
    std::vector<Placed> EarlyManagersWithoutInputManager()
    {
        std::vector<Placed> placed = kEarlyManagers;
        placed.erase(placed.begin() + 1);
        return placed;
    }

    // Managers after the failing one are present in memory, yet their slots must stay empty. With
    // the wrong class at slot 10, slots 0 and 1 are filled, slot 10 is cleared, and slots 6, 11
    // and 19 are not tried.
    TEST_F(GlobalManagerLoading, FirstLoadStopsAtTheFirstMissingOrWronglyTypedManager)
    {
        struct Row
        {
            const char* what;
            std::vector<Placed> placed;
            std::string failure;
            std::vector<int> loaded;
            std::vector<int> empty;
        };
        const Row rows[] = {
            { "all present", kEarlyManagers, "", { 0, 1, 10, 6, 11, 19 }, {} },
            { "a TagManager at path ID 11", EarlyManagersWithWrongBuildSettings(), Failure("BuildSettings", 10), { 0, 1 }, { 10, 6, 11, 19 } },
            { "path ID 2 missing", EarlyManagersWithoutInputManager(), Failure("InputManager", 1), { 0 }, { 1, 10, 6, 11, 19 } },
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            PlaceAll(row.placed);
            // An empty string means success, so the first row expects "".
            EXPECT_EQ(row.failure, LoadGlobalManagersNoGraphics(kManagersPath).c_str());
            for (int slot : row.loaded)
            {
                // An assertion rather than an expectation, because the next line dereferences the
                // manager.
                ASSERT_NE(nullptr, GetGlobalManager(slot)) << slot;
                EXPECT_STREQ(GetManagerTable().classes[slot]->className, GetGlobalManager(slot)->GetName());
            }
            for (int slot : row.empty)
                EXPECT_EQ(nullptr, GetGlobalManager(slot)) << slot;
            // Each row needs an empty table and no objects from the row before, or the missing
            // InputManager would still be found. Attach follows so that the next row, or TearDown,
            // again has test factories to work with.
            Restore();
            Attach();
        }
    }

    // Runs the second load twice without resetting, so the later checks build on what the first
    // call left in the table and in the log.
    TEST_F(GlobalManagerLoading, SecondLoadLeavesMissingAndWronglyTypedManagersOut)
    {
        PlaceAll(kEarlyManagers);
        ASSERT_EQ("", std::string(LoadGlobalManagersNoGraphics(kManagersPath).c_str()));
        Object* playerSettings = GetGlobalManager(0);
        // Path ID 3 (slot 2, TagManager) holds a TimeManager; path ID 8
        // (slot 7) the TimeManager.
        Place({ kManagersPath, 3, &TypeRecords::TimeManager });
        Object* time = Place({ kManagersPath, 8, &TypeRecords::TimeManager });

        LogCapture log;
        // The managers are loaded before the preload data is looked for, so the slots can be
        // checked although the call itself fails.
        EXPECT_STREQ("PreloadData is missing. It should always be there.", LoadRemainingGlobalManagers(kManagersPath, kAssetsPath, 0xFFFFFFFFu).c_str());
        log.ExpectMessage(Failure("TagManager", 2), kLogTypeError);
        // The wrongly typed object exists in memory but must not be reachable through the slot.
        EXPECT_EQ(nullptr, GetGlobalManager(kTagManagerSlot));
        EXPECT_EQ(time, GetGlobalManager(7));
        EXPECT_STREQ("TimeManager", time->GetName());
        // The full mask loads slot 0 a second time, which must give the existing object and not a
        // new one.
        EXPECT_EQ(playerSettings, GetGlobalManager(0));
        // Nothing was placed at local ID 4, so slot 3 stays empty, and no error is expected for
        // it.
        EXPECT_EQ(nullptr, GetGlobalManager(3));

        // The assets file's first object must be a PreloadData.
        Place({ kAssetsPath, 2, &TypeRecords::PreloadData });
        // The real PreloadData at local ID 2 does not help: only local ID 1 is examined, and a
        // TimeManager fails the class test there.
        Place({ kAssetsPath, 1, &TypeRecords::TimeManager });
        EXPECT_STREQ("PreloadData is missing. It should always be there.", LoadRemainingGlobalManagers(kManagersPath, kAssetsPath, 1u << 7).c_str());
        // Slot 2 is outside the mask: not loaded, not reported again.
        EXPECT_EQ(1u, log.GetMessages().size());
    }

    TEST_F(GlobalManagerLoading, SecondLoadFailsWhenTheAssetsFileDoesNotLoad)
    {
        // The PreloadData is in memory, but no file holds the assets.
        Place({ kAssetsPath, 1, &TypeRecords::PreloadData });
        // A mask of 0 selects no slot, and the PreloadData check passes, so this message comes
        // from the non-zero result of loading the complete file.
        EXPECT_STREQ("PlayerInitEngineGraphics: Loading game manager assets failed", LoadRemainingGlobalManagers(kManagersPath, kAssetsPath, 0).c_str());
    }

    // The same loads from files the fixture writer made.
    class GlobalManagerFileLoading : public GlobalManagerLoading, public PreloadAssetCollector
    {
    protected:
        GlobalManagerFileLoading() : m_Installed(*GetPersistentManager()), m_PreviousCollector(GetPreloadAssetCollector()) { GetFileSystem()->AcquireMemoryFileSystem(); }
        ~GlobalManagerFileLoading() override
        {
            // The fixture is itself the collector, so leaving it installed would keep a pointer to
            // a destroyed object.
            SetPreloadAssetCollector(m_PreviousCollector);
            // The log is a vector local to a test body and no longer exists here; later reads must
            // not write to it.
            LoadTestAsset::s_ReadLog = nullptr;
            // The files are unloaded before the memory file system that stores them is released.
            for (const char* path : { kStoredManagers, kStoredAssets })
                GetPersistentManager()->UnloadFile(path, true);
            GetFileSystem()->ReleaseMemoryFileSystem();
        }
        void TearDown() override
        {
            // Loaded objects go before the factories they came from.
            for (const char* path : { kStoredManagers, kStoredAssets })
            {
                InstanceIDSet loaded;
                // Objects created by loading were not recorded by Place, so the base class would
                // not destroy them. Their IDs are gathered into a set first, and the destruction
                // runs over that set.
                GetPersistentManager()->CollectLoadedInstanceIDsOfFile(path, loaded);
                for (int32_t id : loaded)
                    DestroyObjectFromInstanceID(id);
            }
            GlobalManagerLoading::TearDown();
        }

        // Objects of the given classes at the given path IDs.
        static void WriteFile(const char* path, const std::vector<Placed>& placed)
        {
            // Without type trees: the managers' stand-ins store no fields.
            SerializedFileWriterOptions options;
            options.typeTrees = false;
            SerializedFileWriter writer(options);
            std::vector<Object*> objects;
            for (const Placed& one : placed)
            {
                // Needs the test factories, so Attach must have run. The instance ID is 0 because
                // these objects serve only as a source for writing; the position in the file comes
                // from the local ID given to the writer.
                Object* object = Object::Produce(one.type, 0, kMemBaseObject, kCreateObjectDefault);
                ASSERT_NE(nullptr, object);
                // The value identifies an asset in the read log: local ID 3 stores 103.
                if (object->IsDerivedFrom(LoadTestAsset::GetStaticTypeRecord()))
                    static_cast<LoadTestAsset*>(object)->m_Value = static_cast<int32_t>(100 + one.localID);
                objects.push_back(object);
                writer.AddObject(*object, one.localID);
            }
            ASSERT_TRUE(writer.WriteToFile(path));
            // Destroyed only after the file is written, because the writer was given references to
            // them.
            for (Object* object : objects)
                DestroySingleObject(object);
        }
        // Takes the list by value, so the shared kEarlyManagers keeps its own paths.
        static std::vector<Placed> AtPath(const char* path, std::vector<Placed> placed)
        {
            for (Placed& one : placed)
                one.path = path;
            return placed;
        }

        // Hands out preloadList whatever PreloadData it is given, which lets a test choose the
        // preload order without storing an asset list in the file.
        void CollectAssets(Object&, dynamic_array<int32_t>& instanceIDs) override
        {
            instanceIDs.clear();
            for (int32_t id : preloadList)
                instanceIDs.push_back(id);
        }

        static constexpr const char* kStoredManagers = "mem:/gm/globalgamemanagers";
        static constexpr const char* kStoredAssets = "mem:/gm/globalgamemanagers.assets";
        std::vector<int32_t> preloadList;

    private:
        ScopedPersistentManager m_Installed;
        PreloadAssetCollector* m_PreviousCollector;
    };

    TEST_F(GlobalManagerFileLoading, FirstLoadReadsTheEarlyManagersFromTheFile)
    {
        struct Row
        {
            const char* what;
            std::vector<Placed> stored;
            std::string failure;
            std::vector<int> empty;
        };
        const Row rows[] = {
            { "all present", kEarlyManagers, "", {} },
            { "a TagManager at path ID 11", EarlyManagersWithWrongBuildSettings(), Failure("BuildSettings", 10), { 10, 6, 11, 19 } },
            { "path ID 2 missing", EarlyManagersWithoutInputManager(), Failure("InputManager", 1), { 1, 10, 6, 11, 19 } },
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.what);
            WriteFile(kStoredManagers, AtPath(kStoredManagers, row.stored));
            EXPECT_EQ(row.failure, LoadGlobalManagersNoGraphics(kStoredManagers).c_str());
            // Slot 0 is loaded first and is valid in each row, so it can be checked even where the
            // load fails later.
            ASSERT_NE(nullptr, GetGlobalManager(0));
            EXPECT_TRUE(GetGlobalManager(0)->IsPersistent());
            // Slot 0 comes from local ID 1, and the loaded object must carry the instance ID of
            // that file position.
            EXPECT_EQ(GetPersistentManager()->GetInstanceIDFromPathAndLocalID(kStoredManagers, 1), GetGlobalManager(0)->GetInstanceID());
            for (int slot : row.empty)
                EXPECT_EQ(nullptr, GetGlobalManager(slot)) << slot;
            // Destroys the row's loaded objects and restores the factories. The file is unloaded
            // next, because the following row writes different contents under the same path.
            TearDown();
            GetPersistentManager()->UnloadFile(kStoredManagers, true);
            Attach();
        }
    }

    TEST_F(GlobalManagerFileLoading, SecondLoadReadsThePreloadedAssetsThenTheRestOfTheFile)
    {
        std::vector<Placed> managers = AtPath(kStoredManagers, kEarlyManagers);
        // Path ID 3 (slot 2, TagManager) holds a TimeManager; path ID 8
        // (slot 7) the TimeManager.
        managers.push_back({ kStoredManagers, 3, &TypeRecords::TimeManager });
        managers.push_back({ kStoredManagers, 8, &TypeRecords::TimeManager });
        WriteFile(kStoredManagers, managers);
        WriteFile(kStoredAssets, { { kStoredAssets, 1, &TypeRecords::PreloadData }, { kStoredAssets, 2, const_cast<TypeRecord*>(LoadTestAsset::GetStaticTypeRecord()) },
                                     { kStoredAssets, 3, const_cast<TypeRecord*>(LoadTestAsset::GetStaticTypeRecord()) } });
        ASSERT_EQ("", std::string(LoadGlobalManagersNoGraphics(kStoredManagers).c_str()));
        // Only local ID 3 is listed, although 2 comes first in the file, so the read order tells
        // preloading apart from a plain pass through the file.
        preloadList = { GetPersistentManager()->GetInstanceIDFromPathAndLocalID(kStoredAssets, 3) };
        SetPreloadAssetCollector(this);
        std::vector<int32_t> reads;
        // Set after the files are written and the early managers are loaded, so the log covers
        // only the second load.
        LoadTestAsset::s_ReadLog = &reads;

        LogCapture log;
        // The wrongly typed manager in slot 2 is logged but does not make the load fail.
        EXPECT_STREQ("", LoadRemainingGlobalManagers(kStoredManagers, kStoredAssets, 0xFFFFFFFFu).c_str());
        log.ExpectMessage(Failure("TagManager", 2), kLogTypeError);
        EXPECT_EQ(nullptr, GetGlobalManager(kTagManagerSlot));
        ASSERT_NE(nullptr, GetGlobalManager(7));
        EXPECT_STREQ("TimeManager", GetGlobalManager(7)->GetName());
        // The listed asset first, then the rest in file order; all published
        // and awoken once.
        EXPECT_EQ((std::vector<int32_t>{ 103, 102 }), reads);
        for (int64_t localID : { 2, 3 })
        {
            // Looks the asset up by its file position, so one that was not published shows up as
            // null.
            auto* asset = static_cast<LoadTestAsset*>(FindObjectInMemory(GetPersistentManager()->GetInstanceIDFromPathAndLocalID(kStoredAssets, localID)));
            ASSERT_NE(nullptr, asset) << localID;
            // The asset at local ID 3 is covered by both the preload and the complete file load,
            // yet must be awoken only once.
            EXPECT_EQ(1, asset->awakeCount) << localID;
            EXPECT_EQ(kDidLoadFromDisk, asset->lastAwakeMode) << localID;
        }
    }
}
