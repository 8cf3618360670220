#pragma once
// Test support for the camera effects: a usable recording device that keeps
// its frame, its user winding flip, the vertices its fill jobs wrote and, for
// every immediate-mode quad, the mip and cube face of the target and the sheet's _MainTex and
// _Level; a camera fixture with the global pass context and built-in shaders
// made by name (pass i of a fixture shader answers channel mask i + 1).
#include <string>
#include <vector>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Blit/BlitTestSupport.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"

// Destroys the materials of the shader: those an effect pass made and
// keeps for later cases.
inline void DestroyMaterialsOf(const Shader* shader)
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(Material::GetStaticTypeRecord(), materials, false);
    for (Object* material : materials)
        if (static_cast<Material*>(material)->GetShader() == shader)
            DestroySingleObject(material);
}

class CubeRecordingDevice : public BlitRecordingDevice
{
public:
    struct FaceQuad
    {
        int32_t mip;
        int32_t face;
        const RenderSurfaceBase* target;
        TextureID mainTex;
        float level;
        // The sheet held the blur's _Radius.
        bool blur;
        // The four corners' positions as drawn.
        float x[4];
        float y[4];
        float z[4];
        float u[4];
        float v[4];
        float w[4];
    };

    bool IsDeviceUsable() override { return usable; }
    void BeginFrame() override
    {
        ++beginFrames;
        m_InsideFrame = true;
    }
    void EndFrame() override
    {
        ++endFrames;
        m_InsideFrame = false;
    }
    void SetUserWindingFlip(bool flip) override { m_UserWindingFlip = flip; }
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override
    {
        BlitRecordingDevice::ApplyPropertySheetCopy(sheet);
        static const int32_t levelName = Varnith::MakeFastPropertyName("_Level");
        static const int32_t mainTexName = Varnith::MakeFastPropertyName("_MainTex");
        const int32_t level = sheet.FindProperty(levelName, ShaderPropertySheet::kFloat);
        m_Level = level >= 0 ? sheet.GetFloat(level) : -100.0f;
        static const int32_t radiusName = Varnith::MakeFastPropertyName("_Radius");
        m_Blur = sheet.FindProperty(radiusName, ShaderPropertySheet::kFloat) >= 0;
        const int32_t mainTex = sheet.FindTextureOffset(mainTexName);
        m_MainTex = mainTex >= 0 ? sheet.GetTextureEntry(mainTex).textureID : 0;
    }
    void ImmediateBegin(GfxPrimitiveType type, uint32_t channels) override
    {
        BlitRecordingDevice::ImmediateBegin(type, channels);
        faceQuads.push_back(FaceQuad{ active.mipLevel, active.cubeFace, active.color[0], m_MainTex, m_Level, m_Blur, {}, {}, {}, {}, {}, {} });
        m_Corner = 0;
    }
    void ImmediateTexCoordAll(float u, float v, float w) override
    {
        BlitRecordingDevice::ImmediateTexCoordAll(u, v, w);
        if (m_Corner < 4)
        {
            faceQuads.back().u[m_Corner] = u;
            faceQuads.back().v[m_Corner] = v;
            faceQuads.back().w[m_Corner] = w;
        }
    }
    void ImmediateVertex(float x, float y, float z) override
    {
        BlitRecordingDevice::ImmediateVertex(x, y, z);
        if (m_Corner < 4)
        {
            faceQuads.back().x[m_Corner] = x;
            faceQuads.back().y[m_Corner] = y;
            faceQuads.back().z[m_Corner] = z;
        }
        ++m_Corner;
    }

    // Runs the fill jobs at once into memory of their own and keeps the
    // vertex count and vertices of each.
    void ScheduleChunkFillJobs(ChunkFillFunction fill, ChunkCombineFunction combine, ChunkCompletionFunction, ChunkFillJob** jobs, int32_t count,
        GfxPrimitiveType, DynamicVBOChunkHandle*, JobFence*) override
    {
        for (int32_t i = 0; i < count; ++i)
        {
            filledJobs.emplace_back(size_t(jobs[i]->vertexCount) * jobs[i]->vertexStride);
            jobs[i]->vertexPointer = filledJobs.back().data();
            fill(jobs[i]);
        }
        if (combine != nullptr)
            combine(jobs, count);
    }

    bool usable = true;
    std::vector<std::vector<uint8_t>> filledJobs;
    int beginFrames = 0;
    int endFrames = 0;
    std::vector<FaceQuad> faceQuads;

private:
    float m_Level = -100.0f;
    bool m_Blur = false;
    TextureID m_MainTex = 0;
    int m_Corner = 0;
};

class EffectsTest : public CameraTest
{
protected:
    EffectsTest()
    {
        AllowEveryRenderTexture(caps);
        caps->usesOpenGLClipSpace = true;
        caps->gles.gpuProgramKinds[0] = 4;
        caps->gles.gpuProgramKindCount = 1;
        Texture::TextureIdMap::Initialize();
        ShaderPassContext::CreateGlobal();
    }
    ~EffectsTest() override
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        for (Object* object : m_Made)
            DestroySingleObject(object);
        objects.Clear();
        Shader::ClearScheduledShaders();
        ShaderPassContext::DestroyGlobal();
    }

    // A shader of passCount passes declaring _MainTex, known to the script
    // mapper by name.
    Shader* AddNamedShader(const char* name, int passCount = 1)
    {
        Shader* shader = objects.Load(MakeMainTexPassesForm(name, "P", passCount));
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string(name));
        mapper->m_Shaders.RebuildNameToObject();
        return shader;
    }

public:
    RenderTexture* MakeRenderTexture(int32_t size, int32_t dimension, bool mipMaps = false, bool autoMips = false)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetDimension(dimension);
        texture->SetMipMap(mipMaps);
        texture->SetGenerateMips(autoMips);
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Made.push_back(texture);
        return texture;
    }

    Cubemap* MakeCubemap(int32_t size, int32_t format, bool readable)
    {
        Cubemap* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        cube->Reset();
        EXPECT_TRUE(cube->InitTexture(size, size, format, 0, 6, 1, nullptr));
        cube->SetIsReadable(readable);
        m_Made.push_back(cube);
        return cube;
    }

    // Objects the case made itself (materials included), destroyed with it.
    void Keep(Object* object) { m_Made.push_back(object); }

protected:
    ScopedGraphicsCaps caps;
    CubeRecordingDevice device;
    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    ShaderObjects objects;

private:
    std::vector<Object*> m_Made;
};
