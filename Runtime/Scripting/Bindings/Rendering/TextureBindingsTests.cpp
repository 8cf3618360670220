// The Texture, Texture2D and RenderTexture internal calls, called as the
// script classes call them: a new 2D texture's defaults and its refusal of
// invalid parameters, the readable check of every pixel member, mip levels
// and the block-size rule of GetPixels32, the fixed size of plain textures,
// and the render texture's constructor and depth mapping.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoEngine::Color32;

    // The whole text a refused member must raise, exception class included, because the test
    // compares for equality. It names 'tarvo_locked', so a texture has to be given that name
    // before it is refused.
    constexpr const char* kNotReadable = "TarvoEngine.TarvoException: Texture 'tarvo_locked' is not readable, the texture memory can not be accessed from "
                                         "scripts. You can make the texture readable in the Texture Import Settings.";

    // Registers the texture internal calls and destroys the native textures its tests make through
    // script constructors. A test gets a script object from NewTexture2D and reaches the engine
    // side with NativeOf, so both ends of one texture can be compared.
    class TextureBindingsTest : public Texture2DTest
    {
    protected:
        TextureBindingsTest() { RegisterTextureBindings(); }
        ~TextureBindingsTest() override
        {
            // This body runs before the base fixture's destructor and before m_Created goes, so
            // the textures are destroyed while both still exist.
            for (Object* object : m_Created)
                DestroySingleObject(object);
        }

        // A script texture made by its constructor; its native is destroyed
        // with the fixture.
        template<class... A>
        Ref<TarvoEngine::Texture2D> NewTexture2D(A... args)
        {
            Ref<TarvoEngine::Texture2D> script = New<TarvoEngine::Texture2D>(args...);
            // Reached only when the constructor returns. If it raises, nothing is recorded here,
            // and the test has to check for itself that no native was left behind.
            Keep(script.GetObject());
            return script;
        }
        Texture2D* NativeOf(const Ref<TarvoEngine::Texture2D>& script) { return Bindings::NativeOrNull<Texture2D>(script.GetObject()); }
        // A script object without a native is skipped, so the destructor never meets a null entry.
        void Keep(ScriptObject* script)
        {
            if (Object* native = Bindings::NativeOrNull<Object>(script))
                m_Created.push_back(native);
        }

        // Counts the Texture2D objects that exist now. Comparing the count before and after a
        // refused construction shows whether a half-made native stayed alive.
        static size_t CountTexture2Ds()
        {
            dynamic_array<Object*> found(kMemTempAlloc);
            Object::FindObjectsOfType(Texture2D::GetStaticTypeRecord(), found, false);
            return found.size();
        }

    private:
        std::vector<Object*> m_Created;
    };

    TEST_F(TextureBindingsTest, ANewTextureTakesItsDefaultsAndInvalidParametersLeaveNone)
    {
        const Ref<TarvoEngine::Texture2D> texture = NewTexture2D(64, 32);
        Texture2D* native = NativeOf(texture);
        ASSERT_NE(nullptr, native);
        EXPECT_EQ(kTexFormatRGBA32, native->GetTextureFormat());
        // The longer side decides the chain: 64, 32, 16, 8, 4, 2, 1 makes seven levels, although
        // the height reaches 1 a level earlier.
        EXPECT_EQ(7, native->CountDataMipmaps());
        EXPECT_EQ(1, native->GetStoredColorSpace()) << "sRGB unless linear";
        EXPECT_EQ(64, texture->get_width());
        // The last argument asks for a linear texture, which stores colour space 0 where the
        // default above stores 1.
        EXPECT_EQ(0, NativeOf(NewTexture2D(8, 8, kTexFormatRGB24, false, true))->GetStoredColorSpace());

        // Taken after both valid textures exist, so only the refused 20000 x 4 one could change
        // the count.
        const size_t before = CountTexture2Ds();
        EXPECT_EQ("TarvoEngine.TarvoException: Failed to create texture because of invalid parameters.",
            RaisedBy([&] { NewTexture2D(20000, 4); }));
        EXPECT_EQ(before, CountTexture2Ds());

        // The script class offers the setter for a plain texture too, so the refusal comes when it
        // is called; the width read afterwards is still 64.
        EXPECT_EQ("System.Exception: The size of this texture cannot be changed: only a render texture's width and height can be set.",
            RaisedBy([&] { texture->set_width(16); }));
        EXPECT_EQ(64, native->GetDataWidth());
    }

    // The readable check raises before any pixel is read or written.
    TEST_F(TextureBindingsTest, EveryPixelMemberOfAnUnreadableTextureRaises)
    {
        // No mip levels, so the pixel data is 4 x 4 pixels of 4 bytes: the 64 bytes that the
        // snapshots below copy.
        const Ref<TarvoEngine::Texture2D> texture = NewTexture2D(4, 4, kTexFormatRGBA32, false);
        Texture2D* native = NativeOf(texture);
        native->SetName("tarvo_locked");
        // Pixel (1, 1) starts red, and the SetPixel entry below tries to turn the same pixel
        // green. A write that got past the check would therefore show up in the byte comparison.
        native->SetPixel(0, 1, 1, ColorRGBAf(1, 0, 0, 1));
        // Cleared only once the name and the pixel are in place, so the snapshot taken next holds
        // the state that each refused call must leave alone.
        native->SetIsReadable(false);
        const std::vector<uint8_t> before(native->GetSharedTextureData()->GetPixels(), native->GetSharedTextureData()->GetPixels() + 64);
        ScriptObject* self = texture.GetObject();
        // One colour for each of the 16 pixels, so the length of the array gives SetPixels32 no
        // other reason to refuse.
        Ref<Array<Color32>> colors = Array<Color32>::New(16);
        // Pairs a label for the failure trace with the call to make. The lambdas capture locals by
        // reference and must run before the test returns.
        const std::pair<const char*, std::function<void()>> members[] = {
            { "SetPixel", [&] {
                 // This entry and the next use the internal call itself, which takes its colour by
                 // reference; the signature ends in Color& and a pointer is passed for it.
                 ColorRGBAf c(0, 1, 0, 1);
                 CallInternal<void(ScriptObject*, int32_t, int32_t, ColorRGBAf*)>(
                     "TarvoEngine.Texture2D::INTERNAL_CALL_SetPixel(TarvoEngine.Texture2D,System.Int32,System.Int32,TarvoEngine.Color&)", self, 1, 1, &c);
             } },
            { "GetPixelBilinear", [&] {
                 ColorRGBAf c;
                 CallInternal<void(ScriptObject*, float, float, ColorRGBAf*)>(
                     "TarvoEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(TarvoEngine.Texture2D,System.Single,System.Single,TarvoEngine.Color&)", self, 0.5f,
                     0.5f, &c);
             } },
            { "SetPixels32", [&] { texture->SetPixels32(colors); } },
            { "GetPixels32", [&] { texture->GetPixels32(); } },
            { "Apply", [&] { texture->Apply(); } },
            { "ReadPixels", [&] { texture->ReadPixels(TarvoEngine::Rect(0, 0, 4, 4), 0, 0, false); } },
            { "EncodeToPNG", [&] { texture->EncodeToPNG(); } },
        };
        // The count is taken after set-up, so uploads made while creating the texture do not
        // matter.
        const size_t uploads = device.uploads.size();
        LogCapture log;
        for (const auto& member : members)
        {
            SCOPED_TRACE(member.first);
            EXPECT_EQ(kNotReadable, RaisedBy(member.second));
            // Compared after each member and not once at the end, so a changed byte is reported
            // under the member that changed it.
            EXPECT_EQ(before, std::vector<uint8_t>(native->GetSharedTextureData()->GetPixels(), native->GetSharedTextureData()->GetPixels() + 64));
        }
        EXPECT_EQ(uploads, device.uploads.size()) << "Apply uploaded nothing";
    }

    TEST_F(TextureBindingsTest, PixelCountsFollowTheLevelAndTheBlockSize)
    {
        const Ref<TarvoEngine::Texture2D> texture = NewTexture2D(64, 32);
        // Level 2 halves both sides twice: 64 x 32 becomes 16 x 8, which is 128 pixels.
        EXPECT_EQ(128, texture->GetPixels32(2)->GetLength());
        const Ref<TarvoEngine::Texture2D> compressed = NewTexture2D(16, 16, kTexFormatDXT1, true);
        EXPECT_EQ(16, compressed->GetPixels32(3)->GetLength()) << "2 x 2 level, read as one 4 x 4 block";

        Ref<Array<Color32>> colors = Array<Color32>::New(64 * 32);
        // Spreads the index over red and green so that a pixel tells where it came from. Index
        // 1000 is 3 * 256 + 232, so it must come back with red 232 and green 3.
        for (int32_t i = 0; i < colors->GetLength(); ++i)
            (*colors)[i] = Color32(uint8_t(i), uint8_t(i >> 8), 7, 255);
        texture->SetPixels32(colors);
        Ref<Array<Color32>> read = texture->GetPixels32();
        ASSERT_EQ(64 * 32, read->GetLength());
        EXPECT_EQ(uint8_t(1000 & 0xff), (*read)[1000].r);
        EXPECT_EQ(uint8_t(1000 >> 8), (*read)[1000].g);

        LogCapture log(LogCapture::kAllowErrors);
        // The texture has levels 0 to 6, so 7 is the first index past the end. The refusal is a
        // logged error and not an exception, which is why the capture allows errors.
        texture->SetPixels32(Array<Color32>::New(1), 7);
        EXPECT_TRUE(log.ExpectMessage("SetPixels32 failed: invalid miplevel, must be between 0 and 7", kLogTypeError));
        // A refused read hands back a null array, so a script has to test the result before using
        // it.
        EXPECT_TRUE(texture->GetPixels32(7).IsNull());
        EXPECT_TRUE(log.ExpectMessage("GetPixels32 failed: invalid miplevel, must be between 0 and 7", kLogTypeError));
        texture->GetPixels32(-1);
        EXPECT_TRUE(log.ExpectMessage("GetPixels32 failed: invalid miplevel, must be between 0 and 7", kLogTypeError));
        // Reads level 0 again: red at index 1000 is still 232.
        EXPECT_EQ(1000 & 0xff, texture->GetPixels32()->operator[](1000).r) << "the refused write changed nothing";
    }

    // The script members reach their natives with matching signatures.
    TEST_F(TextureBindingsTest, SamplerSettingsTexelSizeAndSinglePixels)
    {
        const Ref<TarvoEngine::Texture2D> texture = NewTexture2D(64, 32, kTexFormatRGBA32, false);
        const TarvoEngine::Vector2 texel = texture->get_texelSize();
        // The texel size is the reciprocal of each side, so a texture that is not square shows up
        // swapped axes.
        EXPECT_FLOAT_EQ(1.0f / 64.0f, texel.x);
        EXPECT_FLOAT_EQ(1.0f / 32.0f, texel.y);
        texture->set_wrapMode(TarvoEngine::TextureWrapMode::Clamp);
        EXPECT_EQ(TarvoEngine::TextureWrapMode::Clamp, texture->get_wrapMode());
        texture->set_filterMode(TarvoEngine::FilterMode::Point);
        // Read from the native, to show that the script value Point arrives as 0.
        EXPECT_EQ(0, NativeOf(texture)->GetFilterMode());

        // A new array holds zeroed colours, so every pixel outside the block drawn next has red 0.
        texture->SetPixels32(Array<Color32>::New(64 * 32));
        // A red 2 x 2 block: its inner corner samples red under either
        // texel-centre convention.
        for (const auto& [x, y] : { std::pair{ 5, 9 }, { 6, 9 }, { 5, 10 }, { 6, 10 } })
            texture->SetPixel(x, y, TarvoEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        // The sample point lies where columns 5 and 6 meet rows 9 and 10. All four texels are red,
        // so any blend of them gives exactly 1 for red and 0 for green.
        const TarvoEngine::Color centre = texture->GetPixelBilinear(6.0f / 64.0f, 10.0f / 32.0f);
        EXPECT_FLOAT_EQ(1.0f, centre.r);
        EXPECT_FLOAT_EQ(0.0f, centre.g);
        const Ref<Array<Color32>> pixels = texture->GetPixels32();
        EXPECT_EQ(255, (*pixels)[9 * 64 + 5].r) << "written at (x, y), row y";
        // Column 7 is the second one to the right of the block's right edge at 6 when counted from
        // 5, so it must have kept the cleared value.
        EXPECT_EQ(0, (*pixels)[9 * 64 + 7].r);
    }

    // Does for render textures what the fixture above does for plain ones, on top of the render
    // texture test base.
    class RenderTextureBindingsTest : public RenderTextureTest
    {
    protected:
        RenderTextureBindingsTest() { RegisterTextureBindings(); }

        // Returns the native and not the script object, as these tests check engine state. The
        // fixture keeps it for destruction, so callers must not destroy it. The result is null
        // when the script object has no native.
        RenderTexture* NewRenderTexture(int32_t width, int32_t height, int32_t depth, int32_t format)
        {
            Ref<TarvoEngine::RenderTexture> script = New<TarvoEngine::RenderTexture>(width, height, depth, format);
            RenderTexture* native = Bindings::NativeOrNull<RenderTexture>(script.GetObject());
            if (native != nullptr)
                m_Scripted.push_back(native);
            return native;
        }
        ~RenderTextureBindingsTest() override
        {
            for (RenderTexture* texture : m_Scripted)
                DestroySingleObject(texture);
        }

    private:
        std::vector<RenderTexture*> m_Scripted;
    };

    TEST_F(RenderTextureBindingsTest, TheConstructorSetsSizeDepthFormatAndSRGBOnlyInLinear)
    {
        // The script's format number reaches the native unchanged, so the same constant serves as
        // argument and as expected value.
        constexpr int32_t kARGBHalf = 2;
        RenderTexture* gamma = nullptr;
        {
            // Only the construction runs in gamma space. The flags are read after the scope has
            // closed, so they show what was decided when the texture was made.
            ScopedActiveColorSpace space(kGammaColorSpace);
            gamma = NewRenderTexture(64, 32, 24, kARGBHalf);
        }
        ASSERT_NE(nullptr, gamma);
        EXPECT_EQ(64, gamma->GetWidth());
        EXPECT_EQ(32, gamma->GetHeight());
        EXPECT_EQ(2, gamma->GetDepthFormat());
        EXPECT_EQ(kARGBHalf, gamma->GetColorFormat());
        EXPECT_EQ(RenderTexture::kFlagCreatedFromScript, gamma->GetFlags() & RenderTexture::kFlagCreatedFromScript);
        EXPECT_EQ(0u, gamma->GetFlags() & RenderTexture::kFlagSRGB);
        // Stays active to the end of the test, so the second texture is constructed in linear
        // space and must carry the sRGB flag.
        ScopedActiveColorSpace space(kLinearColorSpace);
        EXPECT_EQ(uint32_t(RenderTexture::kFlagSRGB), NewRenderTexture(16, 16, 0, 0)->GetFlags() & RenderTexture::kFlagSRGB);
    }

    TEST_F(RenderTextureBindingsTest, DepthBitsChooseTheDepthBufferFormat)
    {
        RenderTexture* texture = NewRenderTexture(16, 16, 0, 0);
        ASSERT_NE(nullptr, texture);
        // The values sit on both sides of each step: zero and below give 0, 1 and 16 give 1, 17
        // and 24 give 2. A bit count between the usual ones is thus rounded up to the next format.
        const std::pair<int32_t, int32_t> cases[] = { { 24, 2 }, { 16, 1 }, { 17, 2 }, { 1, 1 }, { 0, 0 }, { -8, 0 } };
        for (const auto& [bits, format] : cases)
        {
            // All cases go through one texture, so each call also replaces the format left by the
            // case before.
            CallInternal<void(ScriptObject*, int32_t)>("TarvoEngine.RenderTexture::set_depth(System.Int32)", Bindings::WrapperOf(texture), bits);
            EXPECT_EQ(format, texture->GetDepthFormat()) << bits << " bits";
        }
    }
}
