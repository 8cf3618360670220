// The built-in resource table over a default-resources fixture: test objects
// of the rows' classes at some file IDs, in a file the start-up remaps find.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TestFactorySupport.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    template<TypeRecord& Record>
    using BuiltinTestObject = FieldlessObject<Record, NamedObject>;

    // The fixture's objects: the three of "Arial.ttf", "Soft.psd" and
    // "Cube.fbx".
    struct Stored
    {
        int64_t fileID;
        TypeRecord& type;
    };
    const Stored kStored[] = { { 10100, TypeRecords::Material }, { 10102, TypeRecords::Font }, { 10103, TypeRecords::Texture2D },
        { 10001, TypeRecords::Texture2D }, { 10202, TypeRecords::Mesh } };

    std::string MissMessage(const char* name) { return std::string("The resource ") + name + " could not be loaded from the resource file!"; }

    class BuiltinResources : public testing::Test
    {
    protected:
        void SetUp() override
        {
            GetFileSystem()->AcquireMemoryFileSystem();
            SetStartupPathRemaps(*GetPersistentManager(), "mem:/builtin");
            SerializedFileWriter writer;
            std::vector<Object*> written;
            for (const Stored& stored : kStored)
            {
                Object* object = Object::Produce(&stored.type, 0, kMemBaseObject, kCreateObjectDefault);
                written.push_back(object);
                writer.AddObject(*object, stored.fileID);
            }
            ASSERT_TRUE(writer.WriteToFile("mem:/builtin/Data/tarvo default resources"));
            for (Object* object : written)
                DestroySingleObject(object);
        }

        void TearDown() override
        {
            manager.DestroyAllResources();
            GetPersistentManager()->UnloadFile(kDefaultResourcesPath, true);
            GetFileSystem()->ReleaseMemoryFileSystem();
        }

        // Lookups load through the installed manager: the process-wide one.
        ScopedPersistentManager m_Installed{ *GetPersistentManager() };
        ScopedTestFactory m_Material{ TypeRecords::Material, &ObjectFactoryOf<BuiltinTestObject<TypeRecords::Material>> };
        ScopedTestFactory m_Font{ TypeRecords::Font, &ObjectFactoryOf<BuiltinTestObject<TypeRecords::Font>> };
        ScopedTestFactory m_Texture{ TypeRecords::Texture2D, &ObjectFactoryOf<BuiltinTestObject<TypeRecords::Texture2D>> };
        ScopedTestFactory m_Mesh{ TypeRecords::Mesh, &ObjectFactoryOf<BuiltinTestObject<TypeRecords::Mesh>> };
        BuiltinResourceManager manager;
    };
}

TEST_F(BuiltinResources, TheTableHoldsFiftySixRowsByNameThenClassID)
{
    manager.InitializeResources();
    const dynamic_array<BuiltinResource>& rows = manager.GetResources();
    ASSERT_EQ(56u, rows.size());
    for (size_t i = 1; i < rows.size(); ++i)
    {
        const int order = strcmp(rows[i - 1].name, rows[i].name);
        EXPECT_TRUE(order < 0 || (order == 0 && rows[i - 1].type->classID < rows[i].type->classID)) << rows[i].name;
    }
    for (const BuiltinResource& row : rows)
        EXPECT_EQ(GetPersistentManager()->GetInstanceIDFromPathAndLocalID("Library/tarvo default resources", row.fileID), row.instanceID) << row.name;
}

TEST_F(BuiltinResources, LookupsNeedTheRowsExactNameAndClass)
{
    manager.InitializeResources();
    // The loader may add its own words about the object it cannot find.
    LogCapture logs(LogCapture::kAllowErrors);
    Object* font = manager.GetResource(&TypeRecords::Font, "Arial.ttf");
    Object* material = manager.GetResource(&TypeRecords::Material, "Arial.ttf");
    Object* texture = manager.GetResource(&TypeRecords::Texture2D, "Arial.ttf");
    ASSERT_NE(nullptr, font);
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(&TypeRecords::Font, font->GetTypeRecord());
    EXPECT_EQ(&TypeRecords::Material, material->GetTypeRecord());
    EXPECT_EQ(&TypeRecords::Texture2D, texture->GetTypeRecord());
    EXPECT_NE(nullptr, manager.GetResource(&TypeRecords::Texture2D, "Soft.psd"));

    struct Miss
    {
        const TypeRecord* type;
        const char* name;
    };
    // A base class, another case, the correct spelling, no such row, and a
    // row whose object the file does not hold.
    const Miss misses[] = { { &TypeRecords::Texture, "Soft.psd" }, { &TypeRecords::Font, "arial.ttf" },
        { &TypeRecords::Texture2D, "GameSkin/slider thumb hover.png" }, { &TypeRecords::Material, "Font.mat" },
        { &TypeRecords::Texture2D, "GameSkin/box.png" } };
    for (const Miss& miss : misses)
    {
        EXPECT_EQ(nullptr, manager.GetResource(miss.type, miss.name)) << miss.name;
        EXPECT_TRUE(logs.ExpectMessage(MissMessage(miss.name), kLogTypeError)) << miss.name;
    }
    // The row with the spelling of the file finds its instance ID.
    EXPECT_NE(0, manager.GetResourceInstanceID(&TypeRecords::Texture2D, "GameSkin/slidert humb hover.png"));
}

TEST_F(BuiltinResources, BeforeTheTableIsBuiltOnlySoftPsdIsLookedUp)
{
    LogCapture logs;
    EXPECT_EQ(nullptr, manager.GetResource(&TypeRecords::Mesh, "Cube.fbx"));
    EXPECT_TRUE(logs.GetMessages().empty());
    EXPECT_EQ(nullptr, manager.GetResource(&TypeRecords::Texture2D, "Soft.psd"));
    logs.ExpectMessage(MissMessage("Soft.psd"), kLogTypeError);
}

TEST_F(BuiltinResources, TheInstanceIDNeitherLoadsNorLogs)
{
    manager.InitializeResources();
    LogCapture logs;
    const int32_t cube = manager.GetResourceInstanceID(&TypeRecords::Mesh, "Cube.fbx");
    EXPECT_NE(0, cube);
    EXPECT_EQ(nullptr, FindObjectInMemory(cube));
    EXPECT_EQ(0, manager.GetResourceInstanceID(&TypeRecords::Mesh, "Cube"));
    EXPECT_EQ(0, manager.GetResourceInstanceID(&TypeRecords::Texture, "Soft.psd"));
    EXPECT_TRUE(logs.GetMessages().empty());
}

TEST_F(BuiltinResources, DestroyingDestroysTheLoadedObjectsLoadsNoOtherAndEmptiesTheTable)
{
    manager.InitializeResources();
    const int32_t font = manager.GetResource(&TypeRecords::Font, "Arial.ttf")->GetInstanceID();
    const int32_t cube = manager.GetResourceInstanceID(&TypeRecords::Mesh, "Cube.fbx");
    manager.DestroyAllResources();
    EXPECT_EQ(nullptr, FindObjectInMemory(font));
    EXPECT_EQ(nullptr, FindObjectInMemory(cube));
    EXPECT_TRUE(manager.GetResources().empty());
    LogCapture logs;
    for (const char* name : { "Arial.ttf", "Soft.psd" })
    {
        EXPECT_EQ(nullptr, manager.GetResource(&TypeRecords::Texture2D, name));
        logs.ExpectMessage(MissMessage(name), kLogTypeError);
    }
}

// The start-up made the process-wide manager and installed it.
TEST(BuiltinResourceManagerLifetime, TheStartupInstallsTheProcessWideManager)
{
    EXPECT_NE(nullptr, dynamic_cast<BuiltinResourceManager*>(GetBuiltinResourceManager()));
}
