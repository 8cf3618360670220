// The sample-data builder: the same bytes every time, in a folder and in an
// archive, and data the global-manager loads accept.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include "Runtime/Network/Manager/NetworkManager.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Scripts/Kits/KitTexts.h"
#include "Tests/Support/LogSink.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
    // A path in the memory file system, so a fixture has to acquire that file system before a test
    // builds into this folder. Its parent, "mem:/sample", is the application folder of the
    // built-in resources tests.
    const char kFolder[] = "mem:/sample/Data";
    // As the global managers name it: read from the current directory.
    const char kResourcesFile[] = "resources.assets";

    std::string Joined(const char* folder, const char* name)
    {
        return std::string(folder) + "/" + name;
    }

    // The sizes are checked first because the loop indexes both lists with one counter and memcmp
    // reads the same length from both. A failed ASSERT here returns from this helper alone; the
    // calling test goes on and is still marked as failed.
    void ExpectSameFiles(const SampleDataFiles& a, const SampleDataFiles& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ(a[i].name, b[i].name);
            ASSERT_EQ(a[i].bytes.size(), b[i].bytes.size()) << a[i].name.c_str();
            EXPECT_EQ(0, memcmp(a[i].bytes.data(), b[i].bytes.data(), a[i].bytes.size())) << a[i].name.c_str();
        }
    }

    // Compares in three steps: two builds in memory with each other, two folders on disk with each
    // other, and then the disk and the archive with the memory build. Together they tie every form
    // of the output to the same bytes.
    TEST(SampleData, TwoBuildsWriteTheSameBytesInFoldersAndArchives)
    {
        SampleDataFiles first;
        SampleDataFiles second;
        ASSERT_TRUE(BuildSampleDataFiles(first));
        ASSERT_TRUE(BuildSampleDataFiles(second));
        ExpectSameFiles(first, second);
        // The order counts as well as the names: here and in the level test, index 2 is taken to
        // be "level0". Six names are expected, so this test needs the classes behind the two
        // resource files to be registered.
        const char* names[] = { "globalgamemanagers", "globalgamemanagers.assets", "level0", "sharedassets0.assets", "resources.assets",
            "tarvo default resources" };
        ASSERT_EQ(std::size(names), first.size());
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_STREQ(names[i], first[i].name.c_str());

        // Two separate folders keep the second build from overwriting the first. Within a folder
        // the loose files and the archive have different names, so both forms can stand side by
        // side.
        TemporaryFolder folders[2];
        for (const TemporaryFolder& folder : folders)
        {
            ASSERT_TRUE(BuildSampleData(core::string(folder.Path().c_str())));
            ASSERT_TRUE(BuildSampleDataArchive(core::string(folder.Path().c_str())));
        }
        for (const char* name : { "globalgamemanagers", "level0", kSampleDataArchiveName })
            EXPECT_EQ(ReadRawFile(folders[0] / name), ReadRawFile(folders[1] / name)) << name;
        // Links the loose files to the memory build: the comparison above shows only that the two
        // folders agree with each other.
        EXPECT_EQ(std::string(first[2].bytes.begin(), first[2].bytes.end()), ReadRawFile(folders[0] / "level0"));

        // The archive holds every file as a serialized-file node.
        ArchiveStorageReader* reader = new ArchiveStorageReader();
        ASSERT_EQ(int(kArchiveReadOK), reader->Open((folders[0] / kSampleDataArchiveName).c_str(), 0));
        // Checked before the loop, which uses one index for the built files and the archive's
        // nodes and so relies on equal counts and the same order.
        ASSERT_EQ(first.size(), reader->GetNodes().size());
        for (size_t i = 0; i < first.size(); ++i)
        {
            const ArchiveNode& node = reader->GetNodes()[i];
            EXPECT_EQ(first[i].name, node.path);
            EXPECT_EQ(uint32_t(kNodeFlagSerializedFile), node.flags);
            ASSERT_EQ(first[i].bytes.size(), node.size);
            // Sized in advance, since the read below fills the string's own buffer with exactly
            // node.size bytes.
            std::string stored(size_t(node.size), '\0');
            uint64_t read = 0;
            // The offset counts uncompressed bytes from the start of the first file, so the read
            // goes through the LZ4 chunks and gives back the file as it was before packing.
            ASSERT_TRUE(reader->Read(node.offset, node.size, stored.data(), read));
            EXPECT_EQ(std::string(first[i].bytes.begin(), first[i].bytes.end()), stored) << node.path.c_str();
        }
        reader->Release();
    }

    TEST(SampleData, VariantsLeaveOutTheManagersOrThePreloadData)
    {
        SampleDataOptions options;
        options.globalGameManagers = false;
        SampleDataFiles files;
        ASSERT_TRUE(BuildSampleDataFiles(files, options));
        // One less than the six files of the full build. With the managers gone, the later files
        // move up, and index 0 is the global assets file.
        ASSERT_EQ(5u, files.size());
        EXPECT_STREQ("globalgamemanagers.assets", files[0].name.c_str());
    }

    // The start-up loads over the data, through the process-wide persistent
    // manager; the table and the loaded objects are put back afterwards.
    class SampleDataLoading : public testing::Test
    {
    protected:
        // The table is copied before Load replaces it. Members are set up ahead of this body, so
        // m_Installed is already in place when the memory file system is acquired.
        SampleDataLoading() : m_SavedTable(GetManagerTable()) { GetFileSystem()->AcquireMemoryFileSystem(); }
        // Undoes the load from the objects outwards: objects first, then the files they came from,
        // then the table, and last the file system that holds those files. The body runs before
        // the members are destroyed, so m_Installed is still in place throughout.
        ~SampleDataLoading() override
        {
            for (const char* name : { "globalgamemanagers", "globalgamemanagers.assets" })
            {
                const core::string path(Joined(kFolder, name).c_str());
                InstanceIDSet loaded;
                // The IDs are gathered into a set of their own before anything is destroyed, so
                // the loop below walks a list that the destruction does not change. This has to
                // come before UnloadFile, while the manager still knows which objects belong to
                // the path.
                GetPersistentManager()->CollectLoadedInstanceIDsOfFile(path, loaded);
                for (int32_t id : loaded)
                    DestroyObjectFromInstanceID(id);
                GetPersistentManager()->UnloadFile(path, true);
            }
            GetManagerTable() = m_SavedTable;
            GetFileSystem()->ReleaseMemoryFileSystem();
        }

        // Gives an empty string when both stages succeed, otherwise the text of the first error.
        // The tests compare that text directly, so a failed load shows its reason in the test
        // output.
        std::string Load()
        {
            // Starts from an empty table so that a manager left by earlier code cannot pass for
            // one loaded from the sample data. The classes are then registered again, as the reset
            // has cleared them too.
            GetManagerTable() = ManagerTable{};
            InitializeManagerTableClasses();
            const std::string managers = Joined(kFolder, "globalgamemanagers");
            // The text is copied into a std::string within this statement, while the temporary
            // that c_str points into still exists.
            const std::string early = LoadGlobalManagersNoGraphics(managers.c_str()).c_str();
            // The second stage builds on the managers of the first, so it is not tried after an
            // error.
            if (!early.empty())
                return early;
            return LoadRemainingGlobalManagers(managers.c_str(), Joined(kFolder, "globalgamemanagers.assets").c_str(), ~0u).c_str();
        }

        ManagerTable m_SavedTable;
        // Declared after m_SavedTable, so it is set up after the table is copied and destroyed
        // before the copy is.
        ScopedPersistentManager m_Installed{ *GetPersistentManager() };
    };

    TEST_F(SampleDataLoading, EveryManagerLoadsIntoItsSlotWithTheSampleValues)
    {
        ASSERT_TRUE(BuildSampleData(core::string(kFolder)));
        ASSERT_EQ("", Load());

        // Pairs a slot with the exact class expected in it. Slots that are not listed, such as 3
        // and 9, go unchecked here; slot 5 is tested separately below for being empty.
        const struct
        {
            int32_t slot;
            const TypeRecord* type;
        } slots[] = { { 0, &TypeRecords::PlayerSettings }, { 1, &TypeRecords::InputManager }, { 2, &TypeRecords::TagManager },
            { 4, &TypeRecords::ScriptMapper },
            { 6, &TypeRecords::GraphicsSettings }, { 7, &TypeRecords::TimeManager }, { 8, &TypeRecords::DelayedCallManager },
            { 10, &TypeRecords::BuildSettings }, { 11, &TypeRecords::QualitySettings },
            { 12, &TypeRecords::ResourceManager }, { 13, &TypeRecords::NetworkManager }, { 14, &TypeRecords::MasterServerInterface }, { 19, &TypeRecords::RuntimeInitializeOnLoadManager },
            { 20, &TypeRecords::CloudWebServicesManager }, { 21, &TypeRecords::TarvoAnalyticsManager },
            { 22, &TypeRecords::TarvoConnectSettings }, { 24, &TypeRecords::PerformanceReportingManager } };
        for (const auto& slot : slots)
        {
            // Has to stop the test on null, since the next line calls through the pointer. The
            // slot number is added to the message because all the rows share these two lines.
            ASSERT_NE(nullptr, GetGlobalManager(slot.slot)) << slot.slot;
            EXPECT_EQ(slot.type, GetGlobalManager(slot.slot)->GetTypeRecord()) << slot.slot;
        }
        EXPECT_EQ(nullptr, GetGlobalManager(5));

        // Follows from the default options, where splashScreen is false.
        EXPECT_FALSE(GetPlayerSettingsPtr()->GetSplashScreenSettings().GetShowSplashScreen());
        const BuildSettings& build = GetBuildSettings();
        ASSERT_EQ(1, build.GetSceneCount());
        EXPECT_STREQ("level0", build.GetLevelNames()[0].c_str());
        EXPECT_STREQ(kEngineVersionString, build.m_Version.c_str());
        EXPECT_FALSE(build.usesOnMouseEvents);
        const TimeManager& time = *static_cast<TimeManager*>(GetGlobalManager(kTimeManagerSlot));
        // The float nearest to one third. An exact comparison works because the value is read back
        // as stored, with no arithmetic on the way.
        EXPECT_EQ(0.33333334f, time.GetMaximumTimestep());
        EXPECT_EQ(1.0f, time.GetTimeScale());
        EXPECT_EQ(0.03f, time.GetMaximumParticleTimestep());
        EXPECT_EQ(6u, GetQualitySettings().GetLevels().size());
        // The data ships with the mobile default level: no multisampling.
        EXPECT_EQ(int32_t(kDefaultMobileQualityLevel), GetQualitySettings().GetCurrentIndex());
        // There may be no current level to point to, so this guards the member access on the next
        // line.
        ASSERT_NE(nullptr, GetQualitySettings().GetCurrent());
        EXPECT_EQ(0, GetQualitySettings().GetCurrent()->antiAliasing);
        // No peer starts: nothing to log, the state sent 15 times a second.
        ASSERT_NE(nullptr, GetNetworkManagerPtr());
        EXPECT_EQ(0, GetNetworkManagerPtr()->GetDebugLevel());
        EXPECT_EQ(15.0f, GetNetworkManagerPtr()->GetSendRate());
        EXPECT_FALSE(GetNetworkManagerPtr()->GetPeer().IsActive());
    }

    // Follows the references across files: the resource table and the script mapper come from the
    // global managers, while the material and the two shaders they name are in the resources file.
    TEST_F(SampleDataLoading, TheOverlayMaterialLoadsByItsResourcePathAndTheGUITextureShaderByItsName)
    {
        ASSERT_TRUE(BuildSampleData(core::string(kFolder)));
        ASSERT_EQ("", Load());
        // The player reads the other files from the data folder, its current
        // directory, and parses shaders for its device: the headless GLES
        // one here.
        struct CurrentDirectory
        {
            // The previous directory is kept so that the destructor can put it back, even when a
            // failed ASSERT leaves the test early. Locals are destroyed in reverse order, so the
            // device below goes before the directory changes back.
            core::string previous = SetCurrentDirectory(core::string(kFolder));
            ~CurrentDirectory() { SetCurrentDirectory(previous); }
        } dataFolder;
        struct Device
        {
            // The order matters: the test context is installed and told its API level before the
            // device is created on it, and the pass context is made only once the device is the
            // current one. The console capture covers just this constructor and ends with it.
            Device()
            {
                TestContextBridge::Install();
                TestContextBridge::Get().api = 3;
                TextureIdMap::Initialize();
                ConsoleCapture creationLog;
                gles = CreateGfxDeviceGLES(kGfxRendererOpenGLES3x);
                SetGfxDevice(gles);
                ShaderPassContext::CreateGlobal();
            }
            // Takes things down in the reverse order of the constructor. The global pointer is
            // cleared before the device is deleted, and the capabilities go back to their defaults
            // so that later tests do not see those of this device.
            ~Device()
            {
                ShaderPassContext::DestroyGlobal();
                SetGfxDevice(nullptr);
                DeleteWithLabel(gles, kMemGfxDevice);
                SetContextBridgeGLES(nullptr);
                GetGraphicsCaps() = GraphicsCaps();
            }
            GfxDeviceGLES* gles = nullptr;
        } device;

        const ResourceManager::range entries = GetResourceManager()->GetPathRange(core::string(KitTexts::kOverlayMaterialPath));
        // Equal ends mean that the table has no entry for the path, and then entries.first must
        // not be dereferenced.
        ASSERT_NE(entries.first, entries.second);
        // The inner cast turns the table's reference into an object pointer. The outer one gives
        // null for a missing object as well as for one of another class, so the check below covers
        // both.
        Material* material = dynamic_cast<Material*>(static_cast<Object*>(entries.first->second));
        ASSERT_NE(nullptr, material);
        EXPECT_STREQ("PixelCameraOverlay", material->GetName());
        Shader* shader = material->GetShader();
        ASSERT_NE(nullptr, shader);
        EXPECT_STREQ(KitTexts::kOverlayShaderName, shader->GetName());
        // The stored record came back whole: one pass with both fragment
        // variants, the colour and the two densities.
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_EQ(1, material->GetPassCount());
        EXPECT_TRUE(material->HasProperty(Varnith::MakeFastPropertyName(KitTexts::kOverlayDensityProperty)));
        EXPECT_TRUE(material->HasProperty(Varnith::MakeFastPropertyName(KitTexts::kOverlayScreenDensityProperty)));
        EXPECT_EQ(ColorRGBAf(1, 1, 1, 0.5f), material->GetColor(Varnith::MakeFastPropertyName("_Color")));
        // The GUI texture shader is found by name, from the same file.
        Shader* guiTexture = GetScriptMapper()->FindShader(core::string("Hidden/Internal-GUITexture"));
        ASSERT_NE(nullptr, guiTexture);
        EXPECT_STREQ("Hidden/Internal-GUITexture", guiTexture->GetName());
        EXPECT_TRUE(guiTexture->IsSupported());
        // Gone while the device that parsed the shaders is there.
        DestroySingleObject(material);
        DestroySingleObject(shader);
        DestroySingleObject(guiTexture);
        // The fixture's destructor handles only the two global manager files, so this test has to
        // unload the third one itself, under the relative name it was loaded by.
        GetPersistentManager()->UnloadFile(core::string(kResourcesFile), true);
    }

    // The build succeeds with a GameObject as object 1 of the global assets file, so the refusal
    // comes from the load. The test compares the whole message, and a change to its wording has to
    // be made here too.
    TEST_F(SampleDataLoading, GlobalAssetsWithoutPreloadDataAreRefused)
    {
        SampleDataOptions options;
        options.globalAssetsPreloadData = false;
        ASSERT_TRUE(BuildSampleData(core::string(kFolder), options));
        EXPECT_EQ("PreloadData is missing. It should always be there.", Load());
    }

    // The built-in resources as the player's table finds them: the data
    // folder under the application folder the start-up remaps to, loaded
    // through the process-wide persistent manager, on the headless GLES
    // device that parses the shaders.
    class SampleBuiltinResourcesLoading : public ShaderDrawingGLESTest
    {
    protected:
        // The base class goes first. The remaps are set before a test builds or looks up anything,
        // so that lookups lead to the folder the tests write to, "mem:/sample/Data".
        void SetUp() override
        {
            ShaderDrawingGLESTest::SetUp();
            GetFileSystem()->AcquireMemoryFileSystem();
            SetStartupPathRemaps(*GetPersistentManager(), "mem:/sample");
        }
        // The resources go while the base class's device still exists, then the file they came
        // from, then the file system holding it. The base class comes last, mirroring SetUp.
        void TearDown() override
        {
            table.DestroyAllResources();
            GetPersistentManager()->UnloadFile(kDefaultResourcesPath, true);
            GetFileSystem()->ReleaseMemoryFileSystem();
            ShaderDrawingGLESTest::TearDown();
        }

        // The type is part of the lookup: "TarvoSplash-cube.png" gives a sprite or a texture
        // depending on T. Null means that nothing was found or that the object is of another
        // class.
        template<class T>
        T* Find(const char* name)
        {
            return dynamic_cast<T*>(table.GetResource(T::GetStaticTypeRecord(), name));
        }
        ScopedPersistentManager m_Installed{ *GetPersistentManager() };
        BuiltinResourceManager table;
    };

    TEST_F(SampleBuiltinResourcesLoading, TheTableFindsTheEngineLogoAndTheShadersTheBuilderWrote)
    {
        ASSERT_TRUE(BuildSampleData(core::string("mem:/sample/Data")));
        table.InitializeResources();

        // The logo's sprite is the whole of its texture, the table's texture
        // row: readable RGBA32 pixels with a solid centre and clear corners.
        Sprite* logo = Find<Sprite>("TarvoSplash-cube.png");
        ASSERT_NE(nullptr, logo);
        Texture2D* texture = Find<Texture2D>("TarvoSplash-cube.png");
        ASSERT_NE(nullptr, texture);
        // Compares pointers: the sprite has to refer to the very object the table returns, as a
        // second copy with equal pixels would not pass.
        EXPECT_EQ(texture, logo->GetTexture());
        Shader* error = Find<Shader>("Internal-ErrorShader.shader");
        Shader* clear = Find<Shader>("Internal-Clear.shader");
        ASSERT_NE(nullptr, error);
        ASSERT_NE(nullptr, clear);
        const float side = float(kSampleEngineLogoSide);
        EXPECT_EQ(Rectf(0.0f, 0.0f, side, side), logo->GetRect());
        EXPECT_EQ(Rectf(0.0f, 0.0f, side, side), logo->GetTextureRect());
        ASSERT_EQ(kSampleEngineLogoSide, texture->GetDataWidth());
        ASSERT_EQ(kSampleEngineLogoSide, texture->GetDataHeight());
        EXPECT_EQ(int32_t(kTexFormatRGBA32), texture->GetTextureFormat());
        // The pixels are read back on the CPU below, which needs a readable texture.
        ASSERT_TRUE(texture->GetIsReadable());
        std::vector<ColorRGBA32> pixels(size_t(kSampleEngineLogoSide) * size_t(kSampleEngineLogoSide));
        ASSERT_TRUE(texture->GetPixels32(0, pixels.data(), int32_t(pixels.size())));
        const int32_t last = kSampleEngineLogoSide - 1, middle = kSampleEngineLogoSide / 2;
        // With a side of 64 the middle is 32, so the indices are 32 * 64 + 32 = 2080 and 24 * 64 +
        // 40 = 1576. The second point, eight rows and eight columns away, shows that the solid
        // area is more than a single pixel.
        for (int32_t at : { middle * kSampleEngineLogoSide + middle, (middle - 8) * kSampleEngineLogoSide + middle + 8 })
            EXPECT_EQ(ColorRGBA32(kSampleEngineLogoColor[0], kSampleEngineLogoColor[1], kSampleEngineLogoColor[2], kSampleEngineLogoColor[3]),
                pixels[size_t(at)]);
        // The four corners, at indices 0, 63, 4032 and 4095. Only alpha is compared, so the colour
        // under a transparent pixel is free to differ.
        for (int32_t at : { 0, last, last * kSampleEngineLogoSide, last * kSampleEngineLogoSide + last })
            EXPECT_EQ(0, pixels[size_t(at)].a) << at;

        // Both shaders run on the device; the clear shader has a pass for
        // each combination of colour and depth writes.
        EXPECT_STREQ("Hidden/InternalErrorShader", error->GetName());
        ASSERT_TRUE(error->IsSupported());
        EXPECT_STREQ("Hidden/Internal-Clear", clear->GetName());
        ASSERT_TRUE(clear->IsSupported());
        const Varnith::RuntimeShader& runtime = *clear->GetRuntimeShader();
        EXPECT_EQ(8u, runtime.subShaders[static_cast<size_t>(runtime.firstUsableSubShader)]->passes.size());
    }

    TEST_F(SampleBuiltinResourcesLoading, TheTableFindsTheSkinTexturesEachFilledInItsStateColour)
    {
        ASSERT_TRUE(BuildSampleData(core::string("mem:/sample/Data")));
        table.InitializeResources();
        // The same index selects the name and the fill colour, so a texture stored under the wrong
        // name shows up as a colour mismatch.
        for (int32_t i = 0; i < kSampleGameSkinTextureCount; ++i)
        {
            Texture2D* texture = Find<Texture2D>(SampleGameSkinTextureName(i));
            ASSERT_NE(nullptr, texture) << SampleGameSkinTextureName(i);
            ASSERT_EQ(kSampleGameSkinTextureSide, texture->GetDataWidth());
            std::vector<ColorRGBA32> pixels(size_t(kSampleGameSkinTextureSide) * size_t(kSampleGameSkinTextureSide));
            ASSERT_TRUE(texture->GetPixels32(0, pixels.data(), int32_t(pixels.size())));
            const ColorRGBA32 fill = SampleGameSkinFill(i);
            // The pixel in column 8 of row 8, as rows follow each other in the array.
            const ColorRGBA32 centre = pixels[size_t(8 * kSampleGameSkinTextureSide + 8)];
            EXPECT_EQ(fill, centre) << SampleGameSkinTextureName(i);
            // Column 1 of row 1, close to the corner, has to differ from the fill. A texture in
            // one flat colour would pass the check above but fail here.
            EXPECT_NE(fill, pixels[size_t(kSampleGameSkinTextureSide + 1)]) << SampleGameSkinTextureName(i);
        }
    }

    // The level read as a scene load reads it, with a plain scene for its roots.
    class SampleLevelLoading : public testing::Test, public PersistentManagerTest
    {
    };

    // Writes only the level file, so the hierarchy is tested without the global managers or the
    // resource files.
    TEST_F(SampleLevelLoading, TheLevelStandsUpWithItsHierarchy)
    {
        SampleDataFiles files;
        ASSERT_TRUE(BuildSampleDataFiles(files));
        const core::string path("mem:/sample/level0");
        ASSERT_TRUE(WriteBytesToFile(files[2].bytes.data(), files[2].bytes.size(), path));
        TestSceneRoots scenes;
        TestSceneRoots::Scene scene;
        // Set before the level is read and woken, so that the roots have a scene to join.
        scenes.activeScene = TestSceneRoots::AsScene(scene);
        dynamic_array<int64_t> localIDs(kMemDynamicArray);
        dynamic_array<int32_t> instanceIDs(kMemDynamicArray);
        // Zero means success. The two arrays run in parallel: the object with localIDs[i] in the
        // file has instanceIDs[i] in memory, and objectAt below relies on that.
        ASSERT_EQ(0, ReadSceneOnLoadingThread(path, localIDs, instanceIDs));
        // Each level object is stored as two objects, a GameObject and its Transform, and nothing
        // else is in the file.
        ASSERT_EQ(2 * kSampleLevelObjectCount, localIDs.size());
        AwakeAsSceneLoad(instanceIDs);

        // Searches the whole list and does not use the ID as an index, so the test does not depend
        // on the order in which the objects were read. An unknown ID gives null, which the checks
        // below report.
        auto objectAt = [&](int64_t localID) -> Object* {
            for (size_t i = 0; i < localIDs.size(); ++i)
                if (localIDs[i] == localID)
                    return InstanceIDToObject(instanceIDs[i]);
            return nullptr;
        };
        std::map<std::string, Transform*> transforms;
        for (size_t i = 0; i < kSampleLevelObjectCount; ++i)
        {
            // Level object i has local IDs 2i + 1 for the GameObject and 2i + 2 for its Transform:
            // 1 and 2 for the first, 7 and 8 for the fourth.
            GameObject* gameObject = dynamic_cast<GameObject*>(objectAt(int64_t(2 * i + 1)));
            ASSERT_NE(nullptr, gameObject) << i;
            EXPECT_STREQ(kSampleLevelObjects[i].name, gameObject->GetName());
            EXPECT_TRUE(gameObject->IsActive());
            Transform* transform = gameObject->FindTransform();
            ASSERT_EQ(objectAt(int64_t(2 * i + 2)), transform);
            transforms[kSampleLevelObjects[i].name] = transform;
            // Works because parents come before children in the list, so the parent's Transform is
            // already in the map. A parent listed later would be inserted here as null, and the
            // child would be expected to be a root.
            Transform* parent = kSampleLevelObjects[i].parent != nullptr ? transforms[kSampleLevelObjects[i].parent] : nullptr;
            EXPECT_EQ(parent, transform->GetParent()) << kSampleLevelObjects[i].name;
        }
    }
}
