// Styles drawn on the OpenGL ES device over a headless 64 x 64 target with
// the builder's GUI shaders: nine-slice backgrounds keep their borders at
// every size, the state shown follows the mouse and the hot control, and a
// rect below the visible rect draws and changes nothing.
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/Resources/GUIResources.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Serialization/ValueTypes/GUIStyle.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
const int32_t kSide = 64;
const ColorRGBA32 kRing(255, 0, 0, 255);

class GUIStyleOnGLES : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        SerializedShader form;
        BuildGUIShaderForm(GUIShaderKind::kClip, form);
        Shader* shader = objects.Load(form);
        ASSERT_TRUE(shader->IsSupported());
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string(form.m_Name.c_str()));
        mapper->m_Shaders.RebuildNameToObject();
        CreateGUIStates();
        State().clip.visibleRect = Rectf(0.0f, 0.0f, float(kSide), float(kSide));
        State().clip.mouseInside = true;
        m_Colour = device->CreateRenderColorSurface(device->CreateTextureID(), kSide, kSide, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        InitRenderTargetSetup(setup, m_Colour, nullptr);
        SetRenderTargets(*device, setup);
        device->SetViewport(RectInt{ 0, 0, kSide, kSide });
        GetDynamicVBO(*device).AdvanceFrame(DynamicVBO::EndMainThreadFrame());
        ResolveStaticMeshVertexFormats();
        LoadPixelMatrix(Rectf(0.0f, 0.0f, float(kSide), float(kSide)), *device, true);
        device->SetWorldMatrix(Matrix4x4f::identity);
    }

    void TearDown() override
    {
        DestroyGUIStates();
        DestroySingleObject(GetGUIClipMaterial());
        DestroySingleObject(GetGUIClipTexture());
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
        device->DestroyRenderSurface(m_Colour);
        ShaderDrawingGLESTest::TearDown();
    }

    DisplayGUIState& State() { return GetGUIState(0); }

    // A 12 x 12 point-filtered texture: a 4-texel ring of red around the fill.
    int32_t RingTexture(ColorRGBA32 fill)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(12, 12, kTexFormatRGBA32, 0, 1, 1, nullptr));
        ColorRGBA32* texels = reinterpret_cast<ColorRGBA32*>(texture->GetSharedTextureData()->GetPixels());
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 12; ++x)
                texels[y * 12 + x] = (x < 4 || x >= 8 || y < 4 || y >= 8) ? kRing : fill;
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture->GetInstanceID();
    }

    std::vector<uint8_t> Draw(const std::function<void()>& draw)
    {
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        draw();
        const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(*device).GetBoundFramebuffer().name);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        std::vector<uint8_t> pixels(kSide * kSide * 4, 0x11);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static ColorRGBA32 At(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
    {
        const uint8_t* p = &pixels[(size_t(y) * kSide + size_t(x)) * 4];
        return ColorRGBA32(p[0], p[1], p[2], 255);
    }

    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    RenderSurfaceBase* m_Colour = nullptr;
    std::vector<Texture2D*> m_Textures;
    GUIContentData m_Content;
};
}

TEST_F(GUIStyleOnGLES, ANineSliceBackgroundKeepsItsBorderAtEverySize)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    const ColorRGBA32 green(0, 255, 0, 255);
    GUIStyle style;
    style.states[kGUIStyleNormal].background = RingTexture(green);
    style.offsets[kGUIStyleBorder] = RectOffset{ 4, 4, 4, 4 };
    for (int32_t size : { 12, 24, 48 })
    {
        const int32_t x0 = 8, y0 = 8;
        const std::vector<uint8_t> pixels
            = Draw([&] { DrawStyle(style, State(), Rectf(float(x0), float(y0), float(size), float(size)), m_Content, false, false, false, false); });
        const int32_t last = size - 1;
        // Each corner and edge is 4 pixels of ring; the fill starts inside.
        for (int32_t d : { 0, 3 })
            for (const std::array<int32_t, 2>& p : { std::array<int32_t, 2>{ d, d }, { last - d, d }, { d, last - d }, { last - d, last - d }, { d, size / 2 } })
                EXPECT_TRUE(At(pixels, x0 + p[0], y0 + p[1]) == kRing) << size << " at " << p[0] << ", " << p[1];
        for (const std::array<int32_t, 2>& p : { std::array<int32_t, 2>{ 4, 4 }, { last - 4, last - 4 }, { size / 2, size / 2 } })
            EXPECT_TRUE(At(pixels, x0 + p[0], y0 + p[1]) == green) << size << " at " << p[0] << ", " << p[1];
        EXPECT_TRUE(At(pixels, x0 + size, y0 + size) == ColorRGBA32(0, 0, 0, 255)) << size;
    }
}

TEST_F(GUIStyleOnGLES, TheStateShownFollowsTheMouseAndTheHotControl)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    const ColorRGBA32 normal(0, 255, 0, 255), hover(0, 0, 255, 255), active(255, 255, 0, 255);
    GUIStyle style;
    style.states[kGUIStyleNormal].background = RingTexture(normal);
    style.states[kGUIStyleHover].background = RingTexture(hover);
    style.states[kGUIStyleActive].background = RingTexture(active);
    style.offsets[kGUIStyleBorder] = RectOffset{ 4, 4, 4, 4 };
    const Rectf rect(16.0f, 16.0f, 32.0f, 32.0f);
    const int32_t id = 5;
    const struct
    {
        Vector2f mouse;
        uint32_t hot;
        bool hoverAllowed;
        ColorRGBA32 fill;
    } cases[] = {
        { { 2.0f, 2.0f }, 0, true, normal },
        { { 30.0f, 30.0f }, 0, true, hover },
        { { 30.0f, 30.0f }, 0, false, normal },
        { { 30.0f, 30.0f }, 9, true, normal },
        { { 30.0f, 30.0f }, uint32_t(id), true, active },
    };
    for (const auto& entry : cases)
    {
        State().currentEvent->mousePosition = entry.mouse;
        GetSharedGUIState().hotControl = entry.hot;
        GetSharedGUIState().hoverAllowed = entry.hoverAllowed;
        const std::vector<uint8_t> pixels = Draw([&] { DrawStyleForControl(style, State(), rect, m_Content, id, false); });
        EXPECT_TRUE(At(pixels, 32, 32) == entry.fill) << "hot " << entry.hot << " mouse " << entry.mouse.x;
        EXPECT_TRUE(At(pixels, 17, 17) == kRing);
    }
}

TEST_F(GUIStyleOnGLES, ARectBelowTheVisibleRectDrawsAndChangesNothing)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    GUIStyle style;
    style.states[kGUIStyleNormal].background = RingTexture(ColorRGBA32(0, 255, 0, 255));
    Matrix4x4f sentinel;
    sentinel.SetTranslate(Vector3f(3.0f, 4.0f, 5.0f));
    device->GetBuiltinParamValues().GetWritableMatrix(14) = sentinel;
    const std::vector<uint8_t> pixels = Draw([&] { DrawStyle(style, State(), Rectf(0.0f, 64.5f, 64.0f, 20.0f), m_Content, false, false, false, false); });
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] != 0 || pixels[i + 1] != 0 ? 1 : 0;
    EXPECT_EQ(0, lit);
    EXPECT_EQ(0, memcmp(&sentinel, &device->GetBuiltinParamValues().GetMatrix(14), sizeof(sentinel)));
}
