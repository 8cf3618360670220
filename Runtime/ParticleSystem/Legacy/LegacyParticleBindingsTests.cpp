// The spawn pools' calls on the legacy components, made through the
// engine's script classes.
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"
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
}
