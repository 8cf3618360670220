// The first start-up load over a global settings file written with the real
// settings classes: player settings, input manager and build settings load
// into their slots; the file holds no graphics settings, so the load stops
// at slot 6.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    // The same path serves for writing, loading and unloading. It names a file in the memory file
    // system, which the fixture acquires before any test body runs.
    const char kGlobalSettings[] = "mem:/data/globalgamemanagers";

    // The start-up load reads through the process-wide persistent manager.
    class GlobalSettingsLoading : public testing::Test
    {
    protected:
        // The table is copied before the test empties it, so the destructor can put the earlier
        // managers back.
        GlobalSettingsLoading() : m_SavedTable(GetManagerTable()) { GetFileSystem()->AcquireMemoryFileSystem(); }
        ~GlobalSettingsLoading() override
        {
            // These are the slots the load fills. Their objects are destroyed while the test's own
            // table is still installed; restoring the saved table first would make this loop
            // destroy the saved managers instead.
            for (int32_t slot : { 0, 1, 10 })
                if (Object* manager = GetGlobalManager(slot))
                    DestroySingleObject(manager);
            // The file is unloaded while the memory file system that holds it is still acquired.
            GetPersistentManager()->UnloadFile(core::string(kGlobalSettings), true);
            GetManagerTable() = m_SavedTable;
            GetFileSystem()->ReleaseMemoryFileSystem();
        }

        template<class T>
        T* Make()
        {
            T* object = static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
            m_Written.push_back(object);
            return object;
        }

        void WriteFile()
        {
            PlayerSettings* player = Make<PlayerSettings>();
            player->companyName = "Company";
            InputManager* input = Make<InputManager>();
            input->GetAxes().resize(2);
            BuildSettings* build = Make<BuildSettings>();
            build->m_Version = "5.0.0f1";
            build->scenes = { core::string("Assets/Main.tarvo") };
            SerializedFileWriter writer;
            // Each ID in the file is the slot number plus one: slot 0 is written as 1, slot 1 as 2
            // and slot 10 as 11. Nothing is written as 7, the ID for slot 6, and that gap is what
            // stops the load.
            writer.AddObject(*player, 1);
            writer.AddObject(*input, 2);
            writer.AddObject(*build, 11);
            ASSERT_TRUE(writer.WriteToFile(kGlobalSettings));
            // The originals are destroyed before the load, so the objects found in the slots later
            // can only come from the file.
            for (Object* object : m_Written)
                DestroySingleObject(object);
        }

        ManagerTable m_SavedTable;
        // References resolve through the installed manager, which some
        // tests replace: the process-wide one is installed for this test.
        ScopedPersistentManager m_Installed{ *GetPersistentManager() };
        std::vector<Object*> m_Written;
    };

    TEST_F(GlobalSettingsLoading, TheSettingsClassesFillTheirSlotsAndTheLoadStopsAtTheGraphicsSettings)
    {
        WriteFile();
        // Emptying the table comes first, since it would wipe out whatever the next call sets up.
        GetManagerTable() = ManagerTable{};
        InitializeManagerTableClasses();

        const std::string failure = LoadGlobalManagersNoGraphics(kGlobalSettings).c_str();
        // With position 0, rfind answers 0 only when the message starts with this text, so
        // whatever follows the first sentence may vary.
        EXPECT_EQ(0u, failure.rfind("Failed to load GraphicsSettings (internal index #6).", 0)) << failure;

        PlayerSettings* player = GetPlayerSettingsPtr();
        ASSERT_NE(nullptr, player);
        EXPECT_EQ(&TypeRecords::PlayerSettings, player->GetTypeRecord());
        EXPECT_STREQ("Company", player->companyName.c_str());
        InputManager* input = GetInputManager();
        ASSERT_NE(nullptr, input);
        EXPECT_EQ(&TypeRecords::InputManager, input->GetTypeRecord());
        EXPECT_EQ(2u, input->GetAxes().size());
        BuildSettings* build = GetBuildSettingsPtr();
        ASSERT_NE(nullptr, build);
        EXPECT_EQ(&TypeRecords::BuildSettings, build->GetTypeRecord());
        ASSERT_EQ(1, build->GetSceneCount());
        // The scene was written as Assets/Main.tarvo and is found by its bare name in lower case.
        EXPECT_EQ(0, build->GetSceneIndex(core::string("main")));
        EXPECT_EQ(nullptr, GetGlobalManager(6));
    }
}
