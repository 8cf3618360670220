#pragma once
// Test support for blits and the image-filter chain: a render-target
// recording device that also keeps the immediate-mode quads (with the
// channel mask of the pass drawn: pass i of a blit fixture shader answers
// i + 1), the blit sheets' _MainTex, the surface flags, procedural draws,
// clears and texture copies; a camera fixture
// whose textures go with the case (BlitShaderTestSupport.h adds shaders).
#include <string>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreationRecord.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

class BlitRecordingDevice : public RenderTargetRecordingDevice
{
public:
    struct Quad
    {
        uint32_t channels;
        bool wireframe;
        // The texture coordinates of the four corners (0,0), (0,1), (1,1), (1,0).
        float u[4];
        float v[4];
        // The bound render target's colour surface and the sheet's _MainTex.
        const RenderSurfaceBase* target;
        int32_t mainTex;
    };

    GpuProgram* CreateGpuProgram(int32_t, const void* code, size_t size, GpuProgramCreationRecord* record) override
    {
        const std::string text(static_cast<const char*>(code), size);
        record->vertexChannels = text.rfind("blit", 0) == 0 ? std::stoi(text.substr(4)) + 1 : -1;
        return NewWithLabel<GpuProgram>(kMemGfxDevice);
    }
    void SetWireframe(bool on) override { wireframe = on; }
    bool GetWireframe() override { return wireframe; }
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override
    {
        const int32_t offset = sheet.FindTextureOffset(Varnith::MakeFastPropertyName("_MainTex"));
        m_MainTex = offset >= 0 ? sheet.GetTextureEntry(offset).textureID : 0;
    }
    void ImmediateBegin(GfxPrimitiveType, uint32_t channels) override
    {
        quads.push_back(Quad{ channels, wireframe, {}, {}, active.color[0], m_MainTex });
        m_Corner = 0;
    }
    void ImmediateTexCoordAll(float u, float v, float) override
    {
        if (m_Corner < 4)
        {
            quads.back().u[m_Corner] = u;
            quads.back().v[m_Corner] = v;
        }
    }
    void ImmediateVertex(float, float, float) override { ++m_Corner; }
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateEnd() override {}
    void SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags) override { surfaceFlags.push_back({ surface, flags }); }
    void DrawWithoutVertexBuffers(GfxPrimitiveType, int32_t vertexCount, int32_t) override
    {
        targetDraws.push_back(TargetDraw{ vertexCount, active.color[0], active.cubeFace });
    }
    void Clear(uint32_t, const ColorRGBAf&, float, int32_t) override { targetDraws.push_back(TargetDraw{ 0, active.color[0], active.cubeFace }); }
    void CopyTexture(TextureID source, TextureID destination) override { textureCopies.push_back({ source, destination }); }

    // Draws without vertex buffers (vertex count) and clears (0), with the
    // target and cube face bound.
    struct TargetDraw
    {
        int32_t vertexCount;
        const RenderSurfaceBase* target;
        int32_t cubeFace;
    };
    std::vector<TargetDraw> targetDraws;
    std::vector<std::pair<TextureID, TextureID>> textureCopies;
    bool wireframe = true;
    std::vector<Quad> quads;
    std::vector<std::pair<RenderSurfaceBase*, uint32_t>> surfaceFlags;

private:
    int32_t m_MainTex = 0;
    int m_Corner = 0;
};

// Cameras, caps that render every format, the recording device and render
// textures destroyed with the case.
class BlitTargetTest : public CameraTest
{
protected:
    BlitTargetTest()
    {
        AllowEveryRenderTexture(caps);
        caps->gles.gpuProgramKinds[0] = 4;
        caps->gles.gpuProgramKindCount = 1;
        Texture::TextureIdMap::Initialize();
    }
    ~BlitTargetTest() override
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
    }

    RenderTexture* MakeTexture(int32_t width = 64, int32_t height = 64, int32_t format = RenderTexture::kFormatDefault)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(format);
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Textures.push_back(texture);
        return texture;
    }

    ScopedGraphicsCaps caps;
    BlitRecordingDevice device;

private:
    std::vector<RenderTexture*> m_Textures;
};
