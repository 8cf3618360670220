/*
 * Gives each test a device on which the GUI getters and draw calls work from start to end. SetUp
 * registers the shaders by name before anything asks for a material, then binds the target and
 * sets the matrices. A test makes its textures with MakeTexture, draws inside DrawAndRead and
 * checks the bytes with PixelAt. TearDown destroys the GUI objects that are cached for the whole
 * process, so the next test makes its own.
 */
#pragma once
// Test fixture for GUI drawing on the OpenGL ES device: the builder's GUI
// shaders known to a script mapper, a headless 64 x 64 colour target in
// gamma space with a pixel matrix over it, and its pixels read back.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/IMGUI/Resources/GUIResources.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

class GUIDrawingGLESTest : public ShaderDrawingGLESTest
{
protected:
    static constexpr int32_t kSide = 64;

    void SetUp() override
    {
        // The base comes first: the device and the object store used below are its members.
        ShaderDrawingGLESTest::SetUp();
        for (GUIShaderKind kind : { GUIShaderKind::kBlit, GUIShaderKind::kClip, GUIShaderKind::kClipText })
        {
            SerializedShader form;
            BuildGUIShaderForm(kind, form);
            Shader* shader = objects.Load(form);
            ASSERT_TRUE(shader->IsSupported());
            mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string(form.m_Name.c_str()));
        }
        // The lookup by name is derived from m_ObjectToName, so it is rebuilt once all three names
        // are in.
        mapper->m_Shaders.RebuildNameToObject();
        m_Colour = device->CreateRenderColorSurface(device->CreateTextureID(), kSide, kSide, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, m_Colour, nullptr);
        SetRenderTargets(*device, setup);
        device->SetViewport(RectInt{ 0, 0, kSide, kSide });
        GetDynamicVBO(*device).AdvanceFrame(DynamicVBO::EndMainThreadFrame());
        // The mesh module resolves the shared vertex formats at start-up.
        ResolveStaticMeshVertexFormats();
        // One unit is one pixel, so the rects tests pass are in target pixels.
        LoadPixelMatrix(Rectf(0.0f, 0.0f, float(kSide), float(kSide)), *device, true);
        device->SetWorldMatrix(Matrix4x4f::identity);
    }

    void TearDown() override
    {
        // The getters make a material that no test asked for, which is then destroyed at once.
        // This and the surface's release come before the base's TearDown.
        for (Material* material : { GetGUIBlitMaterial(), GetGUIClipMaterial(), GetGUIClipTextMaterial() })
            DestroySingleObject(material);
        DestroySingleObject(GetGUIClipTexture());
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
        device->DestroyRenderSurface(m_Colour);
        ShaderDrawingGLESTest::TearDown();
    }

    // A point-filtered RGBA texture the fixture destroys, texels from fill(x, y).
    template<class Fill>
    Texture2D* MakeTexture(int32_t width, int32_t height, Fill fill)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        // Listed before it is initialised, so TearDown destroys it even if InitTexture fails.
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr));
        ColorRGBA32* texels = reinterpret_cast<ColorRGBA32*>(texture->GetSharedTextureData()->GetPixels());
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                texels[y * width + x] = fill(x, y);
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture;
    }

    // Clears to black, runs draw and reads the target back (RGBA, bottom row first).
    template<class Draw>
    std::vector<uint8_t> DrawAndRead(Draw draw)
    {
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        draw();
        // The framebuffer is looked up after the draw and bound for reading, because glReadPixels
        // takes its pixels from the read binding.
        const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // If the read fails the bytes stay 0x11, which matches neither the black clear nor a white
        // draw.
        std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4, 0x11);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static ColorRGBA32 PixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
    {
        // Rows are 64 x 4 = 256 bytes: pixel (2, 1) starts at (64 + 2) x 4 = 264.
        const uint8_t* p = &pixels[(size_t(y) * kSide + size_t(x)) * 4];
        // Alpha is reported as 255 whatever was read, so comparisons cover the colour channels
        // alone.
        return ColorRGBA32(p[0], p[1], p[2], 255);
    }

    // As members, the mapper and the colour space outlive TearDown, whose getters may still look
    // shaders up.
    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    ScopedActiveColorSpace gamma{ kGammaColorSpace };
    RenderSurfaceBase* m_Colour = nullptr;
    std::vector<Texture2D*> m_Textures;
};
