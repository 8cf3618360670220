#pragma once
// Test support for GUI texture drawing: a recording device whose dynamic
// vertex buffer keeps every chunk (and notes releases and draws), the GUI
// texture shader of the case known to the script mapper (pass i answers
// channel mask i + 1), and 2D textures destroyed with the case.
#include <memory>
#include <vector>
#include "Runtime/Rendering/Blit/BlitShaderTestSupport.h"
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawing.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"

class GUIChunkDevice : public BlitRecordingDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<ChunkKeepingDynamicVBO>(GetMemoryLabel()); }
    ChunkKeepingDynamicVBO& Keeping() { return static_cast<ChunkKeepingDynamicVBO&>(GetDynamicVBO(*this)); }
    // The vertices of the last chunk taken.
    std::vector<GUIVertex> LastVertices()
    {
        const ChunkKeepingDynamicVBO::Chunk& chunk = Keeping().chunks.back();
        std::vector<GUIVertex> vertices(chunk.releasedVertices);
        memcpy(vertices.data(), chunk.vertices.data(), vertices.size() * sizeof(GUIVertex));
        return vertices;
    }
};

class GUITextureTest : public BlitTest
{
protected:
    GUITextureTest() : gui(std::make_unique<GUIChunkDevice>())
    {
        caps->maxTextureSize = 4096;
        for (int32_t format = 0; format < kTextureFormatCount; ++format)
            caps->supportsTextureFormat[format] = 1;
    }
    ~GUITextureTest() override
    {
        if (Material* material = GetGUITextureShader() != nullptr ? GetGUITextureMaterial() : nullptr)
            DestroySingleObject(material);
        ForgetGUITextureMaterial();
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
        gui.reset();
        SetGfxDevice(&device);
    }
    // The GUI texture shader with passCount passes.
    Shader* AddGUITextureShader(int passCount = 1)
    {
        Shader* shader = LoadShader("Hidden/Internal-GUITexture", passCount);
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string("Hidden/Internal-GUITexture"));
        mapper->m_Shaders.RebuildNameToObject();
        return shader;
    }
    Texture2D* MakeTexture2D(int32_t width, int32_t height, bool mipmaps = false)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, mipmaps ? Texture2D::kMipmapMask : 0, 1, -1, nullptr));
        m_Textures.push_back(texture);
        return texture;
    }

    std::unique_ptr<GUIChunkDevice> gui;

private:
    std::vector<Texture2D*> m_Textures;
};
