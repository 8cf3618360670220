// A blit on the OpenGL ES device over a headless context: the copy material
// found by name draws the source's texels into the destination. The fixture
// copy shader ignores the matrices, so the unit quad covers the upper right
// quarter of the destination and samples the source there.
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Each case gets its own script mapper, through which the copy shader is found by name, and a list
// of the textures it made, which TearDown destroys.
class BlitOnGLES : public ShaderDrawingGLESTest
{
protected:
    void TearDown() override
    {
        // The textures are unbound before they are destroyed, so the device is not left with a
        // dead target.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        if (Material* material = GetBlitCopyMaterial(false))
            DestroySingleObject(material);
        // The slot must be emptied once its material is destroyed, or the next case would be
        // handed a dangling pointer.
        ForgetBlitMaterials();
        for (RenderTexture* texture : m_Textures)
            DestroySingleObject(texture);
        // Comes last, because the steps above still need the device and the objects of the base
        // fixture.
        ShaderDrawingGLESTest::TearDown();
    }

    // A 64 × 64 texture cleared to the colour.
    RenderTexture* MakeCleared(const ColorRGBAf& color)
    {
        // Size is set between Reset and AwakeAfterLoad, so the texture is already 64 by 64 when it
        // wakes.
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(64);
        texture->SetHeight(64);
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Textures.push_back(texture);
        // Clear works on the bound target, so the texture is made active first, and it stays
        // active on return.
        RenderTexture::SetActive(texture, 0, -1, 0, 0);
        device->Clear(kGfxClearColor, color, 1.0f, 0);
        return texture;
    }

    // Reads the texture back as tightly packed RGBA bytes, 64 * 64 * 4 = 16384 of them. The size
    // is fixed to that of MakeCleared, and the texture is left active.
    std::vector<uint8_t> Pixels(RenderTexture* texture)
    {
        RenderTexture::SetActive(texture, 0, -1, 0, 0);
        std::vector<uint8_t> pixels(64 * 64 * 4);
        ImageReference image(64, 64, 64 * 4, kTexFormatRGBA32, pixels.data());
        EXPECT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, 64, 64 }, image, 0, 0));
        return pixels;
    }

    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };

private:
    std::vector<RenderTexture*> m_Textures;
};
}

TEST_F(BlitOnGLES, TheCopyDrawsTheSourceIntoTheDestination)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    SerializedShader form;
    BuildMainTexShaderForm(form, "Hidden/BlitCopy");
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    // The shader is entered by object first; the rebuild below then makes the name lookup aware of
    // it. Both must happen before the blit asks for its material.
    mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string("Hidden/BlitCopy"));
    mapper->m_Shaders.RebuildNameToObject();

    RenderTexture* source = MakeCleared(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    // Made second, so it is the active target when the blit starts.
    RenderTexture* destination = MakeCleared(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    BlitTexture(source, destination, 0, false);
    const std::vector<uint8_t> pixels = Pixels(destination);
    // The quad covers x and y from 32 up, so (48, 48) turns red while the points in the other
    // three quarters keep the blue of the clear. They would show a quad that is too large or
    // misplaced.
    struct Case
    {
        int x, y;
        uint8_t red, blue;
    } cases[] = { { 48, 48, 255, 0 }, { 16, 48, 0, 255 }, { 48, 16, 0, 255 }, { 16, 16, 0, 255 } };
    for (const Case& c : cases)
    {
        // Four bytes per pixel, row after row: (48, 48) starts at (48 * 64 + 48) * 4 = 12480. Byte
        // 0 is red and byte 2 is blue.
        const uint8_t* pixel = &pixels[size_t(c.y * 64 + c.x) * 4];
        EXPECT_EQ(c.red, pixel[0]) << c.x << ", " << c.y;
        EXPECT_EQ(c.blue, pixel[2]) << c.x << ", " << c.y;
    }
}
