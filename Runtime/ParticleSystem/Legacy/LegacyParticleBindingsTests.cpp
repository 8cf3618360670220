// The legacy components' internal calls, made through the engine's script
// classes as the spawn pools and the effects make them.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"

namespace
{
    // Fetches the component's script wrapper and casts it to T. The result is null when the
    // wrapper is not a T, which is why the tests check IsNull where the wrapper's class is in
    // question.
    template<class T>
    Ref<T> ScriptOf(Object& object)
    {
        return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(&object))));
    }

    // Changes made on one side are read back on the other: the particle is emitted natively and
    // counted by script, the switches are set by script and read natively.
    TEST_F(LegacyParticleTest, TheSpawnPoolsCallsReachTheComponents)
    {
        EllipsoidParticleEmitter& emitter = AddEmitter();
        ParticleAnimator& animator = AddAnimator(emitter);
        emitter.EmitParticle(InternalEmitParticleArguments{ Vector3f(), Vector3f(), 1.0f, 2.0f, ColorRGBAf(1, 1, 1, 1), 0.0f, 0.0f });
        // The component is an ellipsoid emitter, asked for here as its base class, the type
        // through which the calls are bound.
        Ref<TarvoEngine::ParticleEmitter> scriptEmitter = ScriptOf<TarvoEngine::ParticleEmitter>(emitter);
        ASSERT_FALSE(scriptEmitter.IsNull());
        EXPECT_EQ(scriptEmitter->get_particleCount(), 1);
        scriptEmitter->set_emit(false);
        EXPECT_FALSE(emitter.IsEmitting());
        scriptEmitter->set_emit(true);
        EXPECT_TRUE(emitter.IsEmitting());
        // No frame runs in this test, so the state read next is the one the setter itself left.
        ScriptOf<TarvoEngine::ParticleAnimator>(animator)->set_autodestruct(true);
        EXPECT_EQ(animator.GetAutodestructState(), kAutodestructArmed);
    }

    TEST_F(LegacyParticleTest, TheEffectsMembersReachTheirComponents)
    {
        EllipsoidParticleEmitter& emitter = AddEmitter();
        ParticleAnimator& animator = AddAnimator(emitter);
        auto& renderer = *static_cast<ParticleRenderer*>(AddComponent(*emitter.GetGameObject(), &TypeRecords::ParticleRenderer, nullptr, nullptr));
        // The cast goes to the derived class and the result is kept as the base, so a wrapper made
        // for the plain base class would come out null here.
        Ref<TarvoEngine::ParticleEmitter> scriptEmitter = ScriptOf<TarvoEngine::EllipsoidParticleEmitter>(emitter);
        ASSERT_FALSE(scriptEmitter.IsNull()) << "the ellipsoid emitter's wrapper is of its own class";

        emitter.SetEmit(false);
        EXPECT_FALSE(scriptEmitter->get_emit());
        emitter.SetEmit(true);
        EXPECT_TRUE(scriptEmitter->get_emit());
        // Going through both values makes at least one of the calls a real change, whatever the
        // emitter started with.
        for (const bool worldSpace : { false, true })
        {
            scriptEmitter->set_useWorldSpace(worldSpace);
            EXPECT_EQ(worldSpace, emitter.GetUseWorldSpace());
            EXPECT_EQ(worldSpace, scriptEmitter->get_useWorldSpace());
        }

        // Each value lands in its own place: degrees turn into radians, the
        // colour into bytes, the energy is both the remaining and the start.
        scriptEmitter->EmitParticle(TarvoEngine::Vector3(1, 2, 3), TarvoEngine::Vector3(4, 5, 6), 0.25f, 2.5f, TarvoEngine::Color(1, 0, 0.5f, 1), 180.0f, -90.0f);
        // Exactly one particle also shows that switching emission on and off above created none:
        // births from emission need an update, and none has run.
        ASSERT_EQ(1, emitter.GetParticleCount());
        const LegacyParticle& p = emitter.GetParticles()[0];
        EXPECT_TRUE(Vector3f(1, 2, 3) == p.position);
        EXPECT_TRUE(Vector3f(4, 5, 6) == p.velocity);
        EXPECT_EQ(0.25f, p.size);
        EXPECT_EQ(2.5f, p.energy);
        EXPECT_EQ(2.5f, p.startEnergy);
        // Half blue is 0.5 × 255 = 127.5 and is stored as 128, so the conversion rounds where
        // truncation would give 127.
        EXPECT_EQ(ColorRGBA32(255, 0, 128, 255), p.color);
        EXPECT_FLOAT_EQ(3.1415927f, p.rotation);
        EXPECT_FLOAT_EQ(-3.1415927f / 2, p.angularVelocity);

        Ref<TarvoEngine::ParticleAnimator> scriptAnimator = ScriptOf<TarvoEngine::ParticleAnimator>(animator);
        scriptAnimator->set_sizeGrow(-0.5f);
        scriptAnimator->set_force(TarvoEngine::Vector3(0, -9, 1));
        scriptAnimator->set_damping(2.0f);
        EXPECT_EQ(-0.5f, animator.sizeGrow);
        EXPECT_TRUE(Vector3f(0, -9, 1) == animator.force);
        EXPECT_EQ(2.0f, animator.damping) << "a script-set damping is not clamped";

        Ref<TarvoEngine::ParticleRenderer> scriptRenderer = ScriptOf<TarvoEngine::ParticleRenderer>(renderer);
        ASSERT_FALSE(scriptRenderer.IsNull());
        scriptRenderer->set_particleRenderMode(TarvoEngine::ParticleRenderMode::Horizontal);
        scriptRenderer->set_maxParticleSize(0.125f);
        EXPECT_EQ(kParticleHorizontal, renderer.m_StretchParticles);
        EXPECT_EQ(0.125f, renderer.m_MaxParticleSize);
    }

    // A switch-on restarts the emitter's motion tracking, so a particle born
    // after it inherits no velocity from the emitter's last move; setting
    // the value it has keeps the tracking.
    TEST_F(LegacyParticleTest, SetEmitWithItsValueKeepsTheMotionTracking)
    {
        // Each pass adds its own emitter, so the tracking left by the first cannot reach the
        // second.
        for (const bool switchedOff : { false, true })
        {
            SCOPED_TRACE(switchedOff);
            EllipsoidParticleEmitter& emitter = AddEmitter([](EllipsoidParticleEmitter& e) {
                // Equal bounds leave no random spread in the emission, so both passes run with the
                // same figure.
                e.minEmission = e.maxEmission = 60.0f;
                e.emitterVelocityScale = 1.0f;
                // Zero radii shrink the shell to a single point.
                e.m_Ellipsoid = Vector3f();
            });
            Ref<TarvoEngine::ParticleEmitter> script = ScriptOf<TarvoEngine::ParticleEmitter>(emitter);
            // A quarter second is exact in binary: one unit moved in 0.25 s gives exactly 4 units
            // per second, so the result can be compared without a tolerance.
            const float frame = 0.25f;
            // The first update gives the tracking a position to measure the coming move from.
            emitter.UpdateParticles(frame);
            emitter.GetGameObject()->FindTransform()->SetPosition(Vector3f(1, 0, 0));
            // With the switch-off, the call below is a real off-to-on change and restarts the
            // tracking. Without it, the emitter is already on and the same call must do nothing.
            if (switchedOff)
                script->set_emit(false);
            script->set_emit(true);
            // The size is taken before the update so that the growth proves there were births; the
            // newest particle is then read from the end of the array.
            const size_t before = emitter.GetParticles().size();
            emitter.UpdateParticles(frame);
            ASSERT_GT(emitter.GetParticles().size(), before);
            // The expected speed is 0 after a restart and 1 / 0.25 = 4 when the tracking was kept.
            EXPECT_EQ(switchedOff ? 0.0f : 1.0f / frame, emitter.GetParticles().back().velocity.x);
        }
    }

    using TarvoEngine::Color;

    // One value yields three cases for the clamp: 2 gives red 2 (above the range), green 1 (at its
    // edge) and blue −2 (below it), with alpha always 1.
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
        // The middle key serves as the witness that a rejected array changed nothing.
        const ColorRGBA32 before = animator.colorAnimation[2];
        // Four and six lie on either side of the one accepted length, while the null array has an
        // exception of its own. The message begins with a space, hence the two spaces after the
        // colon.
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
        // The last key is checked because it shows that the copy reached the fifth colour.
        EXPECT_EQ(ColorRGBA32(255, 255, 0, 255), animator.colorAnimation[4]);
        // The getter reads the stored bytes, so red comes back as 1 and blue as 0, not as the 2
        // and −2 that were passed in.
        Ref<Array<Color>> read = script->get_colorAnimation();
        ASSERT_EQ(5, read->GetLength());
        EXPECT_EQ(1.0f, (*read)[0].r);
        EXPECT_EQ(1.0f, (*read)[0].g);
        EXPECT_EQ(0.0f, (*read)[0].b);
        // Each stored byte reads back as byte / 255.
        animator.colorAnimation[1] = ColorRGBA32(128, 51, 1, 204);
        read = script->get_colorAnimation();
        EXPECT_FLOAT_EQ(128.0f / 255.0f, (*read)[1].r);
        EXPECT_FLOAT_EQ(51.0f / 255.0f, (*read)[1].g);
        EXPECT_FLOAT_EQ(1.0f / 255.0f, (*read)[1].b);
        EXPECT_FLOAT_EQ(204.0f / 255.0f, (*read)[1].a);
    }

    // The script emit adds nothing once the emitter holds the most legacy
    // particles it can.
    TEST_F(LegacyParticleTest, TheScriptEmitStopsAtTheParticleLimit)
    {
        EllipsoidParticleEmitter& emitter = AddEmitter();
        Ref<TarvoEngine::ParticleEmitter> script = ScriptOf<TarvoEngine::ParticleEmitter>(emitter);
        // The bound is inclusive, so this makes 16251 calls, one more than the limit. No update
        // runs in between, so no particle can die and free a place.
        for (int32_t i = 0; i <= kMaxLegacyParticles; ++i)
            script->EmitParticle(TarvoEngine::Vector3(), TarvoEngine::Vector3(), 1.0f, 5.0f, TarvoEngine::Color(1, 1, 1, 1), 0.0f, 0.0f);
        EXPECT_EQ(int32_t(kMaxLegacyParticles), script->get_particleCount());
    }
}
