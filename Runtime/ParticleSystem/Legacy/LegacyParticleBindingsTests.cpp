// The legacy components' internal calls: the spawn pools' calls made
// through the engine's script classes, the others called as script code
// calls them.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"

namespace
{
    template<class T>
    Ref<T> ScriptOf(Object& object)
    {
        return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(&object))));
    }

    TEST_F(LegacyParticleTest, TheSpawnPoolsCallsReachTheComponents)
    {
        EllipsoidParticleEmitter& emitter = AddEmitter();
        ParticleAnimator& animator = AddAnimator(emitter);
        emitter.EmitParticle(InternalEmitParticleArguments{ Vector3f(), Vector3f(), 1.0f, 2.0f, ColorRGBAf(1, 1, 1, 1), 0.0f, 0.0f });
        Ref<TarvoEngine::ParticleEmitter> scriptEmitter = ScriptOf<TarvoEngine::ParticleEmitter>(emitter);
        ASSERT_FALSE(scriptEmitter.IsNull());
        EXPECT_EQ(scriptEmitter->get_particleCount(), 1);
        scriptEmitter->set_emit(false);
        EXPECT_FALSE(emitter.IsEmitting());
        scriptEmitter->set_emit(true);
        EXPECT_TRUE(emitter.IsEmitting());
        ScriptOf<TarvoEngine::ParticleAnimator>(animator)->set_autodestruct(true);
        EXPECT_EQ(animator.GetAutodestructState(), kAutodestructArmed);
    }

    TEST_F(LegacyParticleTest, TheSettersReachTheirComponents)
    {
        EllipsoidParticleEmitter& emitter = AddEmitter();
        ParticleAnimator& animator = AddAnimator(emitter);
        auto& renderer = *static_cast<ParticleRenderer*>(AddComponent(*emitter.GetGameObject(), &TypeRecords::ParticleRenderer, nullptr, nullptr));
        ScriptObject* emitterSelf = ToScriptObject(Scripting::GetScriptingWrapper(&emitter));
        ScriptObject* rendererSelf = ToScriptObject(Scripting::GetScriptingWrapper(&renderer));

        emitter.SetEmit(false);
        EXPECT_FALSE(CallInternal<bool(ScriptObject*)>("TarvoEngine.ParticleEmitter::get_emit()", emitterSelf));
        const bool worldSpace = !emitter.GetUseWorldSpace();
        CallInternal<void(ScriptObject*, bool)>("TarvoEngine.ParticleEmitter::set_useWorldSpace(System.Boolean)", emitterSelf, worldSpace);
        EXPECT_EQ(worldSpace, CallInternal<bool(ScriptObject*)>("TarvoEngine.ParticleEmitter::get_useWorldSpace()", emitterSelf));
        const InternalEmitParticleArguments arguments{ Vector3f(1, 2, 3), Vector3f(), 0.25f, 2.0f, ColorRGBAf(1, 0, 0, 1), 0.0f, 0.0f };
        CallInternal<void(ScriptObject*, const InternalEmitParticleArguments*)>("TarvoEngine.ParticleEmitter::Emit3(TarvoEngine.InternalEmitParticleArguments&)", emitterSelf, &arguments);
        ASSERT_EQ(1, emitter.GetParticleCount());
        EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), emitter.GetParticles()[0].color);

        Ref<TarvoEngine::ParticleAnimator> scriptAnimator = ScriptOf<TarvoEngine::ParticleAnimator>(animator);
        scriptAnimator->set_sizeGrow(-0.5f);
        scriptAnimator->set_force(TarvoEngine::Vector3(0, -9, 1));
        scriptAnimator->set_damping(2.0f);
        EXPECT_EQ(-0.5f, animator.sizeGrow);
        EXPECT_TRUE(Vector3f(0, -9, 1) == animator.force);
        EXPECT_EQ(2.0f, animator.damping) << "a script-set damping is not clamped";

        CallInternal<void(ScriptObject*, int32_t)>("TarvoEngine.ParticleRenderer::set_particleRenderMode(TarvoEngine.ParticleRenderMode)", rendererSelf, int32_t(kParticleHorizontal));
        CallInternal<void(ScriptObject*, float)>("TarvoEngine.ParticleRenderer::set_maxParticleSize(System.Single)", rendererSelf, 0.125f);
        EXPECT_EQ(kParticleHorizontal, renderer.m_StretchParticles);
        EXPECT_EQ(0.125f, renderer.m_MaxParticleSize);
    }

    using TarvoEngine::Color;

    Ref<Array<Color>> Colors(int32_t count, float value)
    {
        Ref<Array<Color>> colors = Array<Color>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*colors)[i] = Color(value, value * 0.5f, -value, 1.0f);
        return colors;
    }

    TEST_F(LegacyParticleTest, ColorAnimationTakesExactlyFiveColoursAndStoresThemClamped)
    {
        ParticleAnimator& animator = AddAnimator(AddEmitter());
        Ref<TarvoEngine::ParticleAnimator> script = ScriptOf<TarvoEngine::ParticleAnimator>(animator);
        const ColorRGBA32 before = animator.colorAnimation[2];
        struct Case { const char* name; Ref<Array<Color>> colors; const char* raised; } cases[] = {
            { "four", Colors(4, 0.5f), "TarvoEngine.TarvoException:  Array needs to contain exactly 5 Colors for colorAnimation." },
            { "six", Colors(6, 0.5f), "TarvoEngine.TarvoException:  Array needs to contain exactly 5 Colors for colorAnimation." },
            { "null", Ref<Array<Color>>(), "System.NullReferenceException: (null)" },
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.raised, RaisedBy([&] { script->set_colorAnimation(c.colors); })) << c.name;
            EXPECT_EQ(before, animator.colorAnimation[2]) << c.name << ": the colours are kept";
        }

        // Red 2 and green 1 clamp to full, blue −2 to none.
        script->set_colorAnimation(Colors(5, 2.0f));
        EXPECT_EQ(ColorRGBA32(255, 255, 0, 255), animator.colorAnimation[4]);
        Ref<Array<Color>> read = script->get_colorAnimation();
        ASSERT_EQ(5, read->GetLength());
        EXPECT_EQ(1.0f, (*read)[0].r);
        EXPECT_EQ(1.0f, (*read)[0].g);
        EXPECT_EQ(0.0f, (*read)[0].b);
    }
}
