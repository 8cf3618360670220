/*
 * Checks the sprite binding in two steps: on a bare instance, which curves it accepts; on the
 * registered instance, whether a swap has the setter's effects. A recording animation module must
 * exist before registration, which hands the binding to the installed module.
 */
#include "Runtime/Rendering/Sprites/SpriteRendererAnimationBinding.h"
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Renderers/RendererAnimationBindings.h"
#include "Runtime/Rendering/Sprites/SpriteRendererTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// The animation module: keeps what the sprite renderer class registers.
class TarvoSpriteBindingRecorder : public IAnimation
{
public:
    TarvoSpriteBindingRecorder() { SetIAnimation(this); }
    ~TarvoSpriteBindingRecorder() override
    {
        // Clean-up runs while this module is still installed, so no registration outlives the
        // recorder.
        CleanupSpriteRendererAnimationBinding();
        SetIAnimation(nullptr);
    }

    void RegisterIAnimationBinding(const TypeRecord& type, int32_t kind, IAnimationBinding* binding) override
    {
        types.push_back(&type);
        kinds.push_back(kind);
        bindings.push_back(binding);
    }

    // Entry i of the three lists belongs to one registration.
    std::vector<const TypeRecord*> types;
    std::vector<int32_t> kinds;
    std::vector<IAnimationBinding*> bindings;
};
}

TEST_F(SpriteRendererTest, TheSpriteBindingTakesReferenceCurvesOnTheSpriteAlone)
{
    SpriteRendererAnimationBinding binding;
    struct Case
    {
        const char* path;
        bool referenceCurve;
        bool parses;
    };
    // A float curve on the right name, then names too long, too short and in another case: only
    // the exact match parses.
    const Case cases[] = {
        { "m_Sprite", true, true },
        { "m_Sprite", false, false },
        { "m_SpriteX", true, false },
        { "m_Spri", true, false },
        { "M_Sprite", true, false },
    };
    for (const Case& c : cases)
    {
        // The 7 is a marker: refusal must leave it, acceptance overwrites it with 0.
        GenericBinding parsed = { 7u };
        EXPECT_EQ(c.parses, binding.GenerateBinding(core::string(c.path), c.referenceCurve, parsed)) << c.path << " " << c.referenceCurve;
        EXPECT_EQ(c.parses ? 0u : 7u, parsed.attribute) << c.path;
    }
    EXPECT_EQ(&TypeRecords::Sprite, binding.GetBindingType(GenericBinding{ 0 }));
}

TEST_F(SpriteRendererTest, TheRegisteredSpriteBindingSwapsSpritesAsTheSetterDoes)
{
    TarvoSpriteBindingRecorder animation;
    RegisterSpriteRendererAnimationBinding();
    ASSERT_EQ(1u, animation.bindings.size());
    EXPECT_EQ(&TypeRecords::SpriteRenderer, animation.types[0]);
    EXPECT_EQ(kBindSpriteRendererSprite, animation.kinds[0]);
    const IAnimationBinding& binding = *animation.bindings[0];

    SpriteRenderer& renderer = MakeSpriteRenderer();
    // 64 pixels at 100 per unit are 0.64 units; 32 are 0.32, which reach 0.16 to each side of a
    // centred pivot.
    Sprite& first = MakeTarvoSprite(64, 100.0f, Vector4f(), Vector2f(0.5f, 0.5f));
    Sprite& second = MakeTarvoSprite(32, 100.0f, Vector4f(), Vector2f(0.5f, 0.5f));
    const BoundCurve curve = { &renderer, 0 };
    binding.SetPPtrValue(curve, first.GetInstanceID());
    EXPECT_EQ(first.GetInstanceID(), binding.GetPPtrValue(curve));
    EXPECT_EQ(Vector2f(0.64f, 0.64f), renderer.GetSize()) << "a first sprite sets the size";
    binding.SetPPtrValue(curve, second.GetInstanceID());
    EXPECT_EQ(&second, renderer.GetCachedSprite());
    EXPECT_FALSE(first.HasUsers());
    EXPECT_TRUE(second.HasUsers());
    EXPECT_NEAR(0.16f, renderer.GetTransformInfoRaw().localBounds.GetMax().x, 1e-6f) << "bounds of the new sprite";
    // A reference binding has no float value and reads 0.
    EXPECT_EQ(0.0f, binding.GetFloatValue(curve));
}
