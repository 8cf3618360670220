// A texture's sampler settings applied through the OpenGL ES function table
// on a headless context and read back from the GL texture.
#include <gtest/gtest.h>
#include <map>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/Texture/TextureTestClasses.h"
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

namespace
{
const int32_t kRGBA8 = 3;

// Applies sampler settings to the GL texture made for each texture ID.
class GLSamplerDevice : public RecordingGfxDevice
{
public:
    // Registers itself as the current device, so settings applied by a texture arrive in
    // ApplySamplerSettings. The table is held by reference and must outlive this object.
    explicit GLSamplerDevice(GLFunctionTable& table) : m_Table(table) { SetGfxDevice(this); }
    ~GLSamplerDevice() override { SetGfxDevice(nullptr); }

    void ApplySamplerSettings(TextureID texture, const GfxSamplerSettings& settings) override
    {
        // at() throws for an unknown ID, so the GL name must be entered in glNames before the
        // texture applies its settings.
        m_Table.BindTexture(glNames.at(texture), GL_TEXTURE_2D);
        m_Table.SetSamplerParameters(GL_TEXTURE_2D, settings.filter, settings.wrap, settings.anisotropy, settings.hasMipMap,
            settings.compareMode, settings.mipBias, settings.colorSpace);
    }

    std::map<TextureID, uint32_t> glNames;

private:
    GLFunctionTable& m_Table;
};

// Reads from whichever texture is bound to GL_TEXTURE_2D, so the caller must bind the right one
// first.
GLint BoundTextureParameter(GLenum parameter)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}
}

class TextureOnGL : public HeadlessGLTableTest
{
protected:
    void TearDown() override
    {
        // The mode is set through a static function and the cases change it, so it is put back
        // before later tests run.
        Texture::SetAnisotropicFilteringMode(1, true);
        HeadlessGLTableTest::TearDown();
    }
};

TEST_F(TextureOnGL, AppliedSettingsReadBackFromTheGLTexture)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    ASSERT_TRUE(caps.hasAnisotropy);
    // The first case expects 9 to be read back, which a lower device limit could not deliver.
    ASSERT_GE(caps.maxAnisotropy, 9);
    caps.npotSupport = 1;
    GLSamplerDevice device(table);
    // The first seven fields are inputs; the last four are the values expected back from GL.
    struct Case { int32_t width, height, mipCount, filter, aniso, wrap, anisoMode; GLint min, mag, wrapMode, anisotropy; };
    const Case cases[] = {
        // A 100 × 64 texture on a restricted device is clamped; forced mode lifts anisotropy 4 to 9.
        { 100, 64, 3, 2, 4, 0, 2, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 9 },
        { 64, 64, 1, 0, 8, 0, 1, GL_NEAREST, GL_NEAREST, GL_REPEAT, 1 },
        { 64, 32, 1, 1, 32, 1, 1, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 16 },
    };
    for (const Case& c : cases)
    {
        // Set ahead of ApplySettings, so that the mode is in force when the anisotropy is worked
        // out.
        Texture::SetAnisotropicFilteringMode(c.anisoMode, false);
        TestTexture* texture = MakeTestTexture("gl", c.width, c.height);
        texture->m_MipCount = c.mipCount;
        texture->m_TextureSettings.m_FilterMode = c.filter;
        texture->m_TextureSettings.m_Aniso = c.aniso;
        texture->m_TextureSettings.m_WrapMode = c.wrap;
        uint32_t name = table.CreateTexture(GL_TEXTURE_2D, kRGBA8, c.mipCount, c.width, c.height, 1);
        // Links the engine's ID to the GL name; ApplySettings below depends on this entry.
        device.glNames[texture->GetTextureID()] = name;
        texture->ApplySettings();
        table.BindTexture(name, GL_TEXTURE_2D);
        EXPECT_EQ(c.min, BoundTextureParameter(GL_TEXTURE_MIN_FILTER)) << c.width << " x " << c.height;
        EXPECT_EQ(c.mag, BoundTextureParameter(GL_TEXTURE_MAG_FILTER)) << c.width << " x " << c.height;
        EXPECT_EQ(c.wrapMode, BoundTextureParameter(GL_TEXTURE_WRAP_S)) << c.width << " x " << c.height;
        EXPECT_EQ(c.wrapMode, BoundTextureParameter(GL_TEXTURE_WRAP_T)) << c.width << " x " << c.height;
        EXPECT_EQ(c.anisotropy, BoundTextureParameter(GL_TEXTURE_MAX_ANISOTROPY_EXT)) << c.width << " x " << c.height;
        // The clamp forced on the 100 x 64 texture reaches GL only: the texture itself still
        // reports the wrap mode it was given, 0.
        EXPECT_EQ(c.wrap, texture->GetWrapMode());
        table.DeleteTexture(name);
        DestroySingleObject(texture);
    }
}
