// Lightmapped scenes through the scene manager's real load path: two scene
// files, each with its own lightmap textures, lightmap settings and a
// lightmapped renderer, loaded additively into an empty active scene and
// unloaded again. The active scene's settings gather both scenes'
// lightmaps, the second scene's renderer index moves behind the first's,
// and unloading the first moves it back.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Scenes/SceneTestSupport.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
core::string StoredScene(const char* file)
{
    return core::string("mem:/lightmapped/") + file;
}

// A scene file: a root "Lit" with a renderer at lightmap index 0, and
// lightmap settings naming count lightmaps of its own.
void WriteLightmappedScene(const char* file, int32_t count)
{
    TestGameObjects objects;
    GameObject* lit = objects.MakeGameObject("Lit");
    TestGameObjects::BuildHierarchy(*lit);
    lit->SetActive(true);
    MeshRenderer* renderer = objects.AddComponent<MeshRenderer>(*lit);
    renderer->GetWritablePackedData().lightmapIndex = 0;
    LightmapSettings* settings = objects.Make<LightmapSettings>();
    SerializedFileWriter writer;
    writer.AddObject(*lit, 1);
    writer.AddObject(*lit->FindTransform(), 2);
    writer.AddObject(*renderer, 3);
    for (int32_t i = 0; i < count; ++i)
    {
        Texture2D* texture = objects.Make<Texture2D>();
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, nullptr));
        writer.AddObject(*texture, 10 + i);
        settings->GetWritableLightmaps().push_back(LightmapData{ PPtr<Texture2D>(texture), PPtr<Texture2D>(), PPtr<Texture2D>() });
    }
    writer.AddObject(*settings, 4);
    ASSERT_TRUE(writer.WriteToFile(StoredScene(file)));
    // Active, the renderer joined the renderer scene; it must leave it
    // before its object goes, or a later frame culls freed memory.
    lit->SetActive(false);
}

MeshRenderer* LitRendererOf(TarvoScene& scene)
{
    for (Transform::SceneRootNode& node : scene.GetRoots())
        if (GameObject* gameObject = node.GetOwner()->GetGameObject())
            return static_cast<MeshRenderer*>(gameObject->FindComponentOfType(&TypeRecords::MeshRenderer));
    return nullptr;
}

class LightmappedSceneLoads : public SceneManagerTest
{
protected:
    LightmappedSceneLoads()
    {
        // The real settings, not the scene tests' stand-ins.
        TypeRecords::LightmapSettings.factory = &ObjectFactoryOf<LightmapSettings>;
        GetFileSystem()->AcquireMemoryFileSystem();
        for (const char* file : { "levelA", "levelB" })
            GetPersistentManager()->SetPathRemap(core::string(file), StoredScene(file));
        WriteLightmappedScene("levelA", 2);
        WriteLightmappedScene("levelB", 1);
    }
    ~LightmappedSceneLoads() override
    {
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    // What the active settings and scene B's renderer held as each scene's
    // unload event passed.
    struct Unload
    {
        int32_t handle;
        size_t lightmaps;
        uint16_t index;
    };
    static std::vector<Unload>* s_Unloads;
    static MeshRenderer* s_Watched;
    static void RecordUnload(int32_t handle)
    {
        const LightmapSettings* settings = GetLightmapSettings();
        s_Unloads->push_back(Unload{ handle, settings != nullptr ? settings->GetLightmaps().size() : 0u, s_Watched->GetPackedData().lightmapIndex });
    }
};
std::vector<LightmappedSceneLoads::Unload>* LightmappedSceneLoads::s_Unloads = nullptr;
MeshRenderer* LightmappedSceneLoads::s_Watched = nullptr;
}

TEST_F(LightmappedSceneLoads, AdditiveScenesMergeTheirLightmapsAndGiveThemBackOnUnload)
{
    TarvoScene* active = Scenes().CreateAndActivateEmptyScene();
    ASSERT_NE(nullptr, GetLightmapSettings());
    TarvoScene* a = Scenes().LoadSceneNow("Assets/A.tarvo", "levelA", "", GUID(), -1, kLoadSceneAdditive);
    TarvoScene* b = Scenes().LoadSceneNow("Assets/B.tarvo", "levelB", "", GUID(), -1, kLoadSceneAdditive);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(active, Scenes().GetActiveScene());
    LightmapSettings* settings = GetLightmapSettings();
    ASSERT_NE(nullptr, settings);
    ASSERT_EQ(3u, settings->GetLightmaps().size());
    EXPECT_EQ(0, settings->FindLightmapRange(a->GetHandle()));
    EXPECT_EQ(1, settings->FindLightmapRange(b->GetHandle()));
    // Every lightmap resolved to a texture of its scene.
    const SharedLightmapSettingsData& shared = settings->GetSharedData();
    ASSERT_EQ(3u, shared.m_Baked.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(int32_t(static_cast<Texture2D*>(settings->GetLightmaps()[i].m_Lightmap)->GetTextureID()), shared.m_Baked[i].lightmap) << i;
    MeshRenderer* inA = LitRendererOf(*a);
    MeshRenderer* inB = LitRendererOf(*b);
    ASSERT_NE(nullptr, inA);
    ASSERT_NE(nullptr, inB);
    EXPECT_EQ(0, inA->GetPackedData().lightmapIndex);
    EXPECT_EQ(2, inB->GetPackedData().lightmapIndex);
    EXPECT_EQ(0xFFFF, inB->GetPackedData().dynamicLightmapIndex);

    const int32_t aHandle = a->GetHandle();
    std::vector<Unload> unloads;
    s_Unloads = &unloads;
    s_Watched = inB;
    GetGlobalCallbacks().beforeSceneUnload.Register(&RecordUnload);
    Scenes().RemoveLoadedScenes();
    GetGlobalCallbacks().beforeSceneUnload.Unregister(&RecordUnload);
    // The active scene has no range; A's going moves B's renderer to 0.
    std::vector<int32_t> handles;
    for (const Unload& unload : unloads)
    {
        handles.push_back(unload.handle);
        if (unload.handle == aHandle)
        {
            EXPECT_EQ(1u, unload.lightmaps);
            EXPECT_EQ(0, unload.index);
        }
    }
    EXPECT_NE(handles.end(), std::find(handles.begin(), handles.end(), aHandle));
}
