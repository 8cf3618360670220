#pragma once
// A scene for cube captures on the OpenGL ES device: six quads of the axis
// colours two units out along each axis, facing the origin and wider than
// a face's view there, the check that a read-back face shows its axis, and
// a fixture with the camera module, the blit copy shader the face copies
// need, and the scene's objects destroyed before the device.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

// +X red, -X cyan, +Y green, -Y magenta, +Z blue, -Z yellow.
inline constexpr uint8_t kCubeAxisColours[6][3] = { { 255, 0, 0 }, { 0, 255, 255 }, { 0, 255, 0 }, { 255, 0, 255 }, { 0, 0, 255 }, { 255, 255, 0 } };

// The quads' game objects and assets are appended for the caller to destroy.
inline void AddCubeAxisQuads(ShaderObjects& objects, std::vector<int32_t>& gameObjects, std::vector<Object*>& assets)
{
    SerializedShader form;
    BuildTransformedColorShaderForm(form, "Fixture/CubeAxis");
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    for (int32_t face = 0; face < 6; ++face)
    {
        const int32_t axis = face / 2;
        const float side = face % 2 == 0 ? 2.0f : -2.0f;
        Vector3f corners[4];
        const float square[4][2] = { { -3, -3 }, { 3, -3 }, { 3, 3 }, { -3, 3 } };
        for (int c = 0; c < 4; ++c)
        {
            float point[3];
            point[axis] = side;
            point[(axis + 1) % 3] = square[c][0];
            point[(axis + 2) % 3] = square[c][1];
            corners[c] = Vector3f(point[0], point[1], point[2]);
        }
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(Varnith::MakeFastPropertyName("_Color"),
            ColorRGBAf(kCubeAxisColours[face][0] / 255.0f, kCubeAxisColours[face][1] / 255.0f, kCubeAxisColours[face][2] / 255.0f, 1.0f));
        assets.push_back(material);
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
        assets.push_back(mesh);
        mesh->SetVertices(corners, 4);
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        ASSERT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles));
        GameObject* gameObject = CreateGameObject("Quad", { "Transform", "MeshFilter", "MeshRenderer" });
        gameObjects.push_back(gameObject->GetInstanceID());
        static_cast<MeshFilter*>(gameObject->FindComponentOfType(MeshFilter::GetStaticTypeRecord()))->SetSharedMesh(mesh->GetInstanceID());
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(gameObject->FindComponentOfType(MeshRenderer::GetStaticTypeRecord()));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
    }
}

// Every pixel of the square from first to last - 1 of a side x side RGBA
// image has the face's axis colour.
inline void ExpectCubeFaceColour(int32_t face, const std::vector<uint8_t>& pixels, int32_t side, int32_t first, int32_t last)
{
    for (int32_t y = first; y < last; ++y)
        for (int32_t x = first; x < last; ++x)
            for (int channel = 0; channel < 3; ++channel)
                ASSERT_LE(std::abs(int(pixels[size_t(y * side + x) * 4 + channel]) - int(kCubeAxisColours[face][channel])), 1)
                    << "face " << face << " pixel " << x << ", " << y << " channel " << channel;
}

class CubeCaptureOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
    }
    void TearDown() override
    {
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectImmediate(object);
        GetRendererScene().ApplyPendingChanges();
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        if (Material* material = GetBlitCopyMaterial(false))
            DestroySingleObject(material);
        ForgetBlitMaterials();
        for (Object* object : m_Assets)
            DestroySingleObject(object);
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        GetRenderBufferManager()->Cleanup();
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        ShaderDrawingGLESTest::TearDown();
    }

    void AddAxisQuads() { AddCubeAxisQuads(objects, m_Objects, m_Assets); }

    // The copies into cube render-texture faces draw with it.
    void LoadBlitCopyShader()
    {
        SerializedShader copyForm;
        BuildMainTexShaderForm(copyForm, "Hidden/BlitCopy");
        Shader* copy = objects.Load(copyForm);
        ASSERT_TRUE(copy->IsSupported());
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ copy->GetInstanceID() }, core::string("Hidden/BlitCopy"));
        mapper->m_Shaders.RebuildNameToObject();
    }

    TarvoFixedScreen m_Screen;
    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    std::vector<int32_t> m_Objects;
    std::vector<Object*> m_Assets;
};
