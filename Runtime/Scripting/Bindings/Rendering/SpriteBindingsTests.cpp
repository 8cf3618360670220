// The Sprite, SpriteRenderer and Sprites.DataUtility internal calls, called
// as the script classes call them: the region and pixels-per-unit checks of
// Create, a missing texture making no sprite, the texture rectangle of a
// tightly packed sprite, the minimum size from the border, a sprite
// renderer's colour, and the empty NullReferenceException of a missing
// sprite or sprite renderer.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D/Texture2DTestSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"
#include "Scripts/Engine/Rendering/SpriteDataUtility.h"

namespace
{
    // A function type that has to repeat the parameters of CreateSprite exactly. The call is
    // looked up by string, so nothing at compile time ties the two together.
    typedef ScriptObject* CreateCall(ScriptObject*, Rectf*, Vector2f*, float, uint32_t, int32_t, Vector4f*);
    // The registered name followed by the script parameter types. Structs passed by reference
    // carry an ampersand and arrive as pointers; the mesh type is an enum in the script and an
    // int32_t in the native function.
    constexpr const char* kCreate = "TarvoEngine.Sprite::INTERNAL_CALL_Create(TarvoEngine.Texture2D,TarvoEngine.Rect&,TarvoEngine.Vector2&,System.Single,"
                                    "System.UInt32,TarvoEngine.SpriteMeshType,TarvoEngine.Vector4&)";
    // The sprite is listed because the method is static.
    constexpr const char* kGetMinSize = "TarvoEngine.Sprites.DataUtility::Internal_GetMinSize(TarvoEngine.Sprite,TarvoEngine.Vector2&)";
    // The receiver of an instance method is not part of the name, yet the call still takes it as
    // its first argument.
    constexpr const char* kSetColor = "TarvoEngine.SpriteRenderer::INTERNAL_set_color(TarvoEngine.Color&)";

    // Adds sprite handling to the texture fixture: Create goes through the internal call as a
    // script would, and the sprites it makes are remembered so that they go away with the test.
    class SpriteBindingsTest : public Texture2DTest
    {
    protected:
        // The tests find the calls by name, so registration has to happen before a test body runs.
        SpriteBindingsTest() { RegisterSpriteBindings(); }
        ~SpriteBindingsTest() override
        {
            // Runs before the base fixture's destructor, so the sprites are destroyed ahead of its
            // own teardown. A sprite must be listed only once, or it would be destroyed twice.
            for (Object* sprite : m_Sprites)
                DestroySingleObject(sprite);
        }

        // The internal calls take script objects, so a native object needs its wrapper before it
        // can be passed as an argument.
        static ScriptObject* Wrap(Object* object) { return ToScriptObject(Scripting::GetScriptingWrapper(object)); }

        // The script's Create on a 64 x 64 texture; the sprite made, if any.
        Sprite* Create(Rectf rect, float pixelsPerUnit, Vector4f border = Vector4f(0.0f, 0.0f, 0.0f, 0.0f))
        {
            // Made on first use and kept, so the cases of one test share a single texture.
            if (m_Texture == nullptr)
                m_Texture = MakeFilled(64, 64, kTexFormatRGBA32, false, [](size_t) { return 255; });
            Vector2f pivot(0.5f, 0.5f);
            // If the call raises, control leaves Create here: nothing is added to m_Sprites and
            // the caller's variable keeps its old value.
            ScriptObject* sprite = CallInternal<CreateCall>(kCreate, Wrap(m_Texture), &rect, &pivot, pixelsPerUnit, 1u, 0, &border);
            Sprite* native = sprite != nullptr ? Bindings::NativeOrNull<Sprite>(sprite) : nullptr;
            if (native != nullptr)
                m_Sprites.push_back(native);
            return native;
        }

        Texture2D* m_Texture = nullptr;
        std::vector<Object*> m_Sprites;
    };

    TEST_F(SpriteBindingsTest, CreateChecksTheRegionAndPixelsPerUnit)
    {
        struct Case
        {
            Rectf rect;
            float pixelsPerUnit;
            const char* raised;
        };
        // The second region ends exactly on both far edges, 16 + 48 = 64 and 32 + 32 = 64, and
        // must pass. The two after it go one pixel over, first in x with 65, then in y with 1 + 64
        // = 65. The last two have a valid region, so only pixels per unit can raise.
        const Case cases[] = {
            { Rectf(0.0f, 0.0f, 64.0f, 64.0f), 100.0f, "<none>" },
            { Rectf(16.0f, 32.0f, 48.0f, 32.0f), 1.0f, "<none>" },
            { Rectf(0.0f, 0.0f, 65.0f, 64.0f), 100.0f,
                "System.ArgumentException: Could not create sprite (0.000000, 0.000000, 65.000000, 64.000000) from a 64x64 texture." },
            { Rectf(0.0f, 1.0f, 64.0f, 64.0f), 100.0f,
                "System.ArgumentException: Could not create sprite (0.000000, 1.000000, 64.000000, 64.000000) from a 64x64 texture." },
            { Rectf(0.0f, 0.0f, 64.0f, 64.0f), 0.0f, "System.ArgumentException: PixelToUnits must be set to a positive non-zero value." },
            { Rectf(0.0f, 0.0f, 64.0f, 64.0f), -2.0f, "System.ArgumentException: PixelToUnits must be set to a positive non-zero value." },
        };
        for (const Case& c : cases)
        {
            // Fresh for each case, so a sprite left from an earlier one can't hide a Create that
            // raised.
            Sprite* made = nullptr;
            EXPECT_EQ(RaisedBy([&] { made = Create(c.rect, c.pixelsPerUnit); }), c.raised) << c.rect.width << " ppu " << c.pixelsPerUnit;
            EXPECT_EQ(made != nullptr, std::string(c.raised) == "<none>") << c.rect.width << " ppu " << c.pixelsPerUnit;
            if (made != nullptr)
            {
                EXPECT_EQ(made->GetRect(), c.rect);
                EXPECT_EQ(made->GetPixelsToUnits(), c.pixelsPerUnit);
            }
        }

        Rectf rect(0.0f, 0.0f, 65.0f, 64.0f);
        Vector2f pivot(0.5f, 0.5f);
        Vector4f border(0.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(RaisedBy([&] { EXPECT_EQ(CallInternal<CreateCall>(kCreate, nullptr, &rect, &pivot, 0.0f, 1u, 0, &border), nullptr); }), "<none>");
    }

    // Goes through the script class's Create overloads instead of calling the internal call by
    // name, so the defaults they fill in are covered as well.
    TEST_F(SpriteBindingsTest, TheScriptFormsFillInTheDefaults)
    {
        Texture2D* texture = MakeFilled(64, 64, kTexFormatRGBA32, false, [](size_t) { return 255; });
        const Ref<TarvoEngine::Texture2D> source = Ref<TarvoEngine::Texture2D>::FromObject(Wrap(texture));
        const TarvoEngine::Rect rect(0.0f, 0.0f, 64.0f, 64.0f);
        // The two values differ from each other and from the centre, so swapped axes or an ignored
        // pivot would show.
        const TarvoEngine::Vector2 pivot(0.25f, 0.75f);
        struct Case
        {
            const char* form;
            // A plain function pointer is enough because the lambdas below capture nothing.
            Ref<TarvoEngine::Sprite> (*create)(const Ref<TarvoEngine::Texture2D>&, TarvoEngine::Rect, TarvoEngine::Vector2);
            float pixelsPerUnit;
            uint32_t extrude;
            bool tight;
            Vector4f border;
        };
        // Each form adds one argument to the one before. The added values differ from the defaults
        // (32 against 100 pixels per unit, 3 against 0 extrude, full rectangle against tight, a
        // non-zero border), so an overload that dropped its argument would fail.
        const Case cases[] = {
            { "texture, rect, pivot", [](const Ref<TarvoEngine::Texture2D>& t, TarvoEngine::Rect r, TarvoEngine::Vector2 p) { return TarvoEngine::Sprite::Create(t, r, p); },
                100.0f, 0u, true, Vector4f(0.0f, 0.0f, 0.0f, 0.0f) },
            { "and pixels per unit", [](const Ref<TarvoEngine::Texture2D>& t, TarvoEngine::Rect r, TarvoEngine::Vector2 p) { return TarvoEngine::Sprite::Create(t, r, p, 32.0f); },
                32.0f, 0u, true, Vector4f(0.0f, 0.0f, 0.0f, 0.0f) },
            { "and extrude", [](const Ref<TarvoEngine::Texture2D>& t, TarvoEngine::Rect r, TarvoEngine::Vector2 p) { return TarvoEngine::Sprite::Create(t, r, p, 32.0f, 3u); },
                32.0f, 3u, true, Vector4f(0.0f, 0.0f, 0.0f, 0.0f) },
            { "and mesh type",
                [](const Ref<TarvoEngine::Texture2D>& t, TarvoEngine::Rect r, TarvoEngine::Vector2 p) {
                    return TarvoEngine::Sprite::Create(t, r, p, 32.0f, 3u, TarvoEngine::SpriteMeshType::FullRect);
                },
                32.0f, 3u, false, Vector4f(0.0f, 0.0f, 0.0f, 0.0f) },
            { "and border",
                [](const Ref<TarvoEngine::Texture2D>& t, TarvoEngine::Rect r, TarvoEngine::Vector2 p) {
                    return TarvoEngine::Sprite::Create(t, r, p, 32.0f, 3u, TarvoEngine::SpriteMeshType::FullRect, TarvoEngine::Vector4(4.0f, 2.0f, 6.0f, 8.0f));
                },
                32.0f, 3u, false, Vector4f(4.0f, 2.0f, 6.0f, 8.0f) },
        };
        for (const Case& c : cases)
        {
            const Ref<TarvoEngine::Sprite> sprite = c.create(source, rect, pivot);
            Sprite* native = Bindings::NativeOrNull<Sprite>(sprite.GetObject());
            // Stops the test here, since the checks that follow dereference the pointer.
            ASSERT_NE(native, nullptr) << c.form;
            // These sprites don't come from the fixture's Create, so they have to be listed by
            // hand to be destroyed.
            m_Sprites.push_back(native);
            EXPECT_EQ(native->GetPixelsToUnits(), c.pixelsPerUnit) << c.form;
            EXPECT_EQ(native->GetExtrude(), c.extrude) << c.form;
            EXPECT_EQ(native->GetRenderData().IsTightMesh(), c.tight) << c.form;
            EXPECT_EQ(native->GetBorder(), c.border) << c.form;
            EXPECT_EQ(native->GetPivot(), Vector2f(0.25f, 0.75f)) << c.form;
            // Left plus right: 4 + 6 = 10 for the last form and 0 for the others.
            EXPECT_EQ(TarvoEngine::Sprites::DataUtility::GetMinSize(sprite).x, c.border.x + c.border.z) << c.form;
        }
        // A null texture reference gives a null sprite through the script class as well, with no
        // exception.
        EXPECT_TRUE(TarvoEngine::Sprite::Create(Ref<TarvoEngine::Texture2D>(), rect, pivot).IsNull());
    }

    TEST_F(SpriteBindingsTest, TextureRectIsRefusedForATightlyPackedSprite)
    {
        Sprite* sprite = Create(Rectf(0.0f, 0.0f, 32.0f, 16.0f), 100.0f);
        ASSERT_NE(sprite, nullptr);
        const char* const kTextureRect = "TarvoEngine.Sprite::INTERNAL_get_textureRect(TarvoEngine.Rect&)";
        struct Case
        {
            uint32_t settings;
            const char* raised;
        };
        // Under the two-bit mask these settings read 0, 3 and 1. Only the last, packed without the
        // rectangle mode, is the tight case that raises.
        const Case cases[] = {
            { 0u, "<none>" },
            { SpriteRenderData::kSettingsPacked | SpriteRenderData::kSettingsPackingModeRectangle, "<none>" },
            { SpriteRenderData::kSettingsPacked, "TarvoEngine.TarvoException: Sprite is not rectangle-packed. TextureRect is invalid." },
        };
        for (const Case& c : cases)
        {
            // The settings are written straight into the render data, so the three packing states
            // can be tried on one sprite without packing anything.
            sprite->GetRenderData().settingsRaw = c.settings;
            // Starts at -1 so that a call which returned without writing would fail the comparison
            // below.
            Rectf read(-1.0f, -1.0f, -1.0f, -1.0f);
            EXPECT_EQ(RaisedBy([&] { CallInternal<void(ScriptObject*, Rectf*)>(kTextureRect, Wrap(sprite), &read); }), c.raised) << c.settings;
            if (std::string(c.raised) == "<none>")
            {
                EXPECT_EQ(read, sprite->GetTextureRect()) << c.settings;
            }
        }
    }

    TEST_F(SpriteBindingsTest, MinSizeIsTheBorderSums)
    {
        // The four sides all differ: left 4 and right 6 make 10, bottom 2 and top 8 make 10.
        // Adding neighbouring components instead would give 6 and 14.
        Sprite* sprite = Create(Rectf(0.0f, 0.0f, 64.0f, 64.0f), 100.0f, Vector4f(4.0f, 2.0f, 6.0f, 8.0f));
        ASSERT_NE(sprite, nullptr);
        Vector2f size(0.0f, 0.0f);
        CallInternal<void(ScriptObject*, Vector2f*)>(kGetMinSize, Wrap(sprite), &size);
        EXPECT_EQ(size, Vector2f(10.0f, 10.0f));
    }

    TEST_F(SpriteBindingsTest, ARenderersColourChangesAloneAndMissingReceiversRaise)
    {
        Sprite* sprite = Create(Rectf(0.0f, 0.0f, 64.0f, 64.0f), 100.0f);
        ASSERT_NE(sprite, nullptr);
        GameObject* gameObject = CreateGameObject("tarvo_sprite_renderer", { "Transform", "SpriteRenderer" });
        SpriteRenderer* renderer = static_cast<SpriteRenderer*>(gameObject->FindComponentOfType(SpriteRenderer::GetStaticTypeRecord()));
        // Set natively beforehand, so the test can check that changing the colour leaves the
        // sprite reference alone.
        renderer->SetSprite(PPtr<Sprite>(sprite->GetInstanceID()));
        // Four different channel values, so a swapped or dropped channel would show in the
        // comparison.
        ColorRGBAf color(1.0f, 0.0f, 0.5f, 0.25f);
        CallInternal<void(ScriptObject*, ColorRGBAf*)>(kSetColor, Wrap(renderer), &color);
        EXPECT_EQ(renderer->GetColor(), color);
        EXPECT_EQ(renderer->GetSpriteReference().GetInstanceID(), sprite->GetInstanceID());
        // Differs from the colour that was set, so the getter has to write it for the check to
        // pass.
        ColorRGBAf read(0.0f, 0.0f, 0.0f, 0.0f);
        CallInternal<void(ScriptObject*, ColorRGBAf*)>("TarvoEngine.SpriteRenderer::INTERNAL_get_color(TarvoEngine.Color&)", Wrap(renderer), &read);
        EXPECT_EQ(read, color);
        // A null sprite clears the renderer's.
        CallInternal<void(ScriptObject*, ScriptObject*)>("TarvoEngine.SpriteRenderer::SetSprite_INTERNAL(TarvoEngine.Sprite)", Wrap(renderer), nullptr);
        // Instance ID 0 is the empty reference.
        EXPECT_EQ(renderer->GetSpriteReference().GetInstanceID(), 0);
        // An empty reference reads back as a null object and raises nothing; only a missing
        // receiver raises.
        EXPECT_EQ(CallInternal<ScriptObject*(ScriptObject*)>("TarvoEngine.SpriteRenderer::GetSprite_INTERNAL()", Wrap(renderer)), nullptr);
        // The fixture tracks sprites only, so the test destroys its own game object; the sprite is
        // left to the fixture.
        DestroyObjectImmediate(gameObject);

        Vector2f size(0.0f, 0.0f);
        // Nothing follows the colon because the exception carries an empty message.
        EXPECT_EQ(RaisedBy([&] { CallInternal<void(ScriptObject*, Vector2f*)>(kGetMinSize, nullptr, &size); }), "System.NullReferenceException: ");
        EXPECT_EQ(RaisedBy([&] { CallInternal<void(ScriptObject*, ColorRGBAf*)>(kSetColor, nullptr, &color); }), "System.NullReferenceException: ");
    }
}
