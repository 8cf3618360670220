// The built-in font of the built data, loaded as the player loads it (the
// built-in resource "Arial.ttf" of the default-resources file) on the
// headless OpenGL ES device: its faces come from its own font data, and a
// requested text's glyphs read back from its atlas texture exactly as
// FreeType renders them.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Fonts/FontsTestSupport.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Serialization/PathNames/BuiltinResourcePaths.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FreeTypeReferenceTestSupport.h"
#include "tools/DataBuilder/SampleData.h"

namespace
{
// Has to lie under the "mem:/sample" root that SetUp gives to the path remaps, or the built files
// would not be found.
const char kFontDataFolder[] = "mem:/sample/Data";

// Swaps in its own built-in resource manager for the length of a test and puts the previous one
// back afterwards.
class BuiltinFontResources : public ShaderDrawingGLESTest
{
protected:
    void SetUp() override
    {
        ShaderDrawingGLESTest::SetUp();
        // The memory file system comes first, since the remaps on the next line point into it.
        GetFileSystem()->AcquireMemoryFileSystem();
        SetStartupPathRemaps(*GetPersistentManager(), "mem:/sample");
        m_Previous = GetBuiltinResourceManager();
        SetBuiltinResourceManager(&m_Resources);
    }
    void TearDown() override
    {
        // The resources go while their manager is still the installed one; the previous manager
        // returns after that.
        m_Resources.DestroyAllResources();
        SetBuiltinResourceManager(m_Previous);
        // The ids are gathered into a set of their own first, so the loop does not walk the
        // persistent manager's records while it destroys objects. The file is unloaded after its
        // objects, and the memory file system that holds it is released last.
        InstanceIDSet loaded;
        GetPersistentManager()->CollectLoadedInstanceIDsOfFile(core::string(kDefaultResourcesPath), loaded);
        for (int32_t id : loaded)
            DestroyObjectFromInstanceID(id);
        GetPersistentManager()->UnloadFile(core::string(kDefaultResourcesPath), true);
        GetFileSystem()->ReleaseMemoryFileSystem();
        ShaderDrawingGLESTest::TearDown();
    }

    ScopedTestFontFolder m_Fonts;
    ScopedPersistentManager m_Installed{ *GetPersistentManager() };
    BuiltinResourceManager m_Resources;
    IBuiltinResourceManager* m_Previous = nullptr;
};

}

TEST_F(BuiltinFontResources, TheBuiltinFontRendersRequestedGlyphsIntoItsAtlas)
{
    // The data has to be built before the resource manager initialises, because the font is loaded
    // from those files.
    ASSERT_TRUE(BuildSampleData(core::string(kFontDataFolder)));
    m_Resources.InitializeResources();
    Object* resource = m_Resources.GetResource(&TypeRecords::Font, "Arial.ttf");
    ASSERT_NE(nullptr, resource);
    // The lookup asked for the Font type, which is what makes this static cast valid.
    TextRendering::Font& font = *static_cast<TextRendering::Font*>(resource);
    TextRendering::FontImpl& impl = font.GetImpl();
    ASSERT_TRUE(impl.IsDynamic());
    EXPECT_EQ(16, font.m_FontSize);
    ASSERT_EQ(2u, impl.m_FontNames.size());
    EXPECT_STREQ("Liberation Sans", impl.m_FontNames[0].c_str());
    EXPECT_STREQ("Arial", impl.m_FontNames[1].c_str());
    EXPECT_GT(font.GetAscent(), 0.0f);
    // Its material draws on the font shader with the font's texture.
    Material* material = PPtr<Material>(font.GetDefaultMaterial());
    ASSERT_NE(nullptr, material);
    ASSERT_NE(nullptr, material->GetShader());
    EXPECT_STREQ("Tarvo/Font", material->GetShader()->GetName());
    Texture2D* texture = PPtr<Texture2D>(font.GetTexture());
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(kTexFormatAlpha8, texture->GetTextureFormat());
    EXPECT_EQ(256, texture->GetDataWidth());

    const std::u16string text = u"Tarvo 0123";
    const int32_t size = 24;
    // Requesting the text puts its glyphs into the atlas, so the texture has to be read back after
    // this call. The cast works because char16_t and uint16_t have the same size.
    ASSERT_TRUE(impl.RequestCharacters(reinterpret_cast<const uint16_t*>(text.data()), int32_t(text.size()), size, 0, nullptr, 1.0f));
    const TextureRecordGLES* record = FindTextureRecordGLES(texture->GetTextureID());
    ASSERT_NE(nullptr, record);
    const int32_t width = int32_t(impl.GetTexWidth());
    const int32_t height = int32_t(impl.GetTexHeight());
    const std::vector<uint8_t> atlas = ReadTextureLevelBytes(record->name, 0, width, height);
    const int32_t padding = impl.m_CharacterPadding;
    for (char16_t code : text)
    {
        // A space has no pixels to compare.
        if (code == u' ')
            continue;
        SCOPED_TRACE(char(code));
        Rectf vert, uv;
        bool flipped = false;
        ASSERT_TRUE(impl.GetCharacterRenderInfo(code, size, 0, vert, uv, flipped));
        // FreeType sizes are in 1/64 units, so 24 is passed as 1536. The load and render flags
        // have to match the font's own rendering for the bytes to be equal.
        const ReferenceGlyph expected = RenderReferenceGlyph(LiberationSansFile("Regular"), code, size * 64, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL);
        // Adding 0.5 rounds to the nearest texel, and the padding leads from the edge of the
        // glyph's box to its first pixel.
        const int32_t left = int32_t(uv.x * float(width) + 0.5f) + padding;
        // The uv height is negative, so y + height is the smaller coordinate. With y at texel 30
        // and height -20 the box starts at row 10.
        const int32_t top = int32_t((uv.y + uv.height) * float(height) + 0.5f) + padding;
        // A flipped glyph is stored with its width and height exchanged.
        const uint32_t storedWidth = flipped ? expected.height : expected.width;
        const uint32_t storedRows = flipped ? expected.width : expected.height;
        // The box has padding on both sides: a 12 texel wide bitmap with padding 1 takes 14.
        EXPECT_EQ(int32_t(storedWidth) + 2 * padding, int32_t(uv.width * float(width) + 0.5f));
        EXPECT_EQ(int32_t(storedRows) + 2 * padding, int32_t(-uv.height * float(height) + 0.5f));
        for (uint32_t k = 0; k < expected.height; ++k)
            for (uint32_t c = 0; c < expected.width; ++c)
            {
                // Maps an upright pixel to its stored place. In a flipped glyph 3 wide and 5 high,
                // the pixel at row 0, column 0 is stored at row 2, column 4.
                const uint32_t row = flipped ? expected.width - 1 - c : k;
                const uint32_t column = flipped ? expected.height - 1 - k : c;
                const size_t texel = (size_t(top) + row) * size_t(width) + size_t(left) + column;
                // The readback has four bytes per texel, and the glyph's coverage is in the
                // fourth, the alpha.
                ASSERT_EQ(expected.rows[k * expected.width + c], atlas[texel * 4 + 3]) << k << " " << c;
            }
    }
}
