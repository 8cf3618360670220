#pragma once
// The explosion tests: the combat fixture (physics module, seeded random,
// frames of any length) with the default materials' three shaders known to
// the script mapper by name, image effects switched per case, recorders for
// the sound part's source, and the composers' shared default materials
// destroyed after every case (the next case builds them again).
#include <string>
#include <vector>
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleModule.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/Effects/BlastActionParts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"

namespace BlastTests
{
    using namespace ActorTests;

    inline bool& ImageEffects()
    {
        static bool s_Supported = true;
        return s_Supported;
    }
    inline bool AnswerImageEffects() { return ImageEffects(); }

    inline std::vector<std::string>& SoundLog()
    {
        static std::vector<std::string> s_Log;
        return s_Log;
    }
    inline void RecordPitch(ScriptObject*, float pitch) { SoundLog().push_back("pitch " + std::to_string(pitch)); }
    inline void RecordClip(ScriptObject*, ScriptObject* clip, float volume)
    {
        SoundLog().push_back("play " + Record().Label(clip) + " at " + std::to_string(volume));
    }

    class BlastTest : public CombatTest
    {
    protected:
        void SetUp() override
        {
            CombatTest::SetUp();
            m_Recorders.Add("TarvoEngine.SystemInfo::get_supportsImageEffects", &AnswerImageEffects)
                .Add("TarvoEngine.AudioSource::set_pitch", &RecordPitch)
                .Add("TarvoEngine.AudioSource::PlayOneShot", &RecordClip);
            // The composer a part requires is added only once its class has
            // a script asset, as the level's data gives it.
            static MonoScript* const s_BlastScript = MonoScript::CreateForClass(Blast::StaticClass());
            ASSERT_NE(nullptr, s_BlastScript);
            ImageEffects() = true;
            SoundLog().clear();
            for (const char* name : { GameTexts::kBlastAdditiveShader, GameTexts::kBlastBlendedShader, GameTexts::kBlastDistortionShader })
            {
                Shader* shader = m_Shaders.Make(name);
                m_Mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string(name));
            }
            m_Mapper->m_Shaders.RebuildNameToObject();
            GetPlayerLoopCallbacks().steps[kPlayerLoopLegacyParticlesUpdateSlot] = &PlayerLoopLegacyParticlesUpdate;
        }

        void TearDown() override
        {
            ImageEffects() = true;
            for (Ref<TE::Material> (*make)() : { &Blast::DefaultFireballMaterialA, &Blast::DefaultFireballMaterialB, &Blast::DefaultSmokeMaterialA,
                     &Blast::DefaultSmokeMaterialB, &Blast::DefaultShockwaveMaterial, &Blast::DefaultSparksMaterial, &Blast::DefaultGlowMaterial,
                     &Blast::DefaultHeatwaveMaterial })
                TE::Object::DestroyImmediate(make());
            m_Shaders.Clear();
            CombatTest::TearDown();
        }

        // A composer on a new object that configure sets up before it wakes;
        // it does not explode on start unless configure says so.
        template<class Configure>
        Ref<Blast> MakeBlast(Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Explosion");
            holder->SetActive(false);
            Ref<Blast> blast = holder->AddComponent<Blast>();
            blast->playOnStart = false;
            configure(blast);
            holder->SetActive(true);
            return blast;
        }
        Ref<Blast> MakeBlast() { return MakeBlast([](const Ref<Blast>&) {}); }

        // A burst on a new object, its particles living long.
        Ref<ParticleBurst> MakeBurst()
        {
            Ref<ParticleBurst> burst = MakeComponent<ParticleBurst>("Burst");
            burst->duration = 100.0f;
            return burst;
        }

        static int32_t Emitted(const Ref<ParticleBurst>& burst) { return Native<::ParticleEmitter>(burst->emitter)->GetParticleCount(); }
        static ::ParticleAnimator& AnimatorOf(const Ref<ParticleBurst>& burst) { return *Native<::ParticleAnimator>(burst->particleAnimator); }

        ScopedGlobalManager<ScriptMapper> m_Mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
        ShaderObjects m_Shaders;
    };
}
