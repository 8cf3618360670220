// The game's death explosion as a clear-enemies power-up sets it off: 20
// copies of the "EnemyDeathBlast" composer (smoke, sparks and a push
// authored, the fireball, glow, shockwave and light created when it wakes)
// made, woken, exploded and removed in one frame, beside instantiating as
// many copies of a prefab that already holds the same child objects and
// components (eight particle children with an emitter, a renderer and an
// animator each, and a light child), making the same number of
// EmitParticle calls on them and removing them: building the parts at run
// time must not cost much more than having them built. The ratio is printed
// at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Game/Effects/Blast.h"
#include "Scripts/Game/Effects/BlastActionParts.h"
#include "Scripts/Game/Effects/BlastParticleParts.h"
#include "Scripts/Game/GameScriptRegistration.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/Camera2D/Camera2DKitRegistration.h"
#include "Scripts/Kits/Input/InputKitRegistration.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkScriptComponents.h"

namespace
{
    namespace TE = TarvoEngine;
    using TarvoGame::Blast;

    // The registered names carry this number as plain text, so they must be changed along with it.
    constexpr int kBlasts = 20;
    // The entry compares this with the emitters a real explosion makes and stops if they differ.
    constexpr int kBurstChildren = 8;

    // Both prefabs are made once in the entry, before the benchmarks run, and are only
    // instantiated from there on.
    StaticRef<TE::GameObject> s_BlastPrefab;
    StaticRef<TE::GameObject> s_BuiltPrefab;
    // Counted from a trial explosion in the entry, so the prebuilt side emits as many particles as
    // the composer did there.
    int32_t s_ParticlesPerBlast = 0;

    // Goes from the native object to its scripting wrapper and then to a typed script reference,
    // so natively built objects can be used like script-made ones.
    Ref<TE::GameObject> Wrap(GameObject* gameObject) { return Ref<TE::GameObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(gameObject))); }

    // The shaders the default materials are made with, by name.
    void AddBlastShaders()
    {
        ScriptMapper* mapper = ProduceResetObject<ScriptMapper>();
        SetManager(kScriptMapperSlot, mapper);
        for (const char* name : { GameTexts::kBlastAdditiveShader, GameTexts::kBlastBlendedShader, GameTexts::kBlastDistortionShader })
        {
            Shader* shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
            shader->SetName(name);
            mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string(name));
        }
        // Run once after the loop, because it derives the name lookup from the entries added
        // there; a shader added later would need another rebuild.
        mapper->m_Shaders.RebuildNameToObject();
    }

    // The death explosion as the level's data holds it, kept asleep.
    Ref<TE::GameObject> MakeBlastPrefab()
    {
        Ref<TE::GameObject> prefab = New<TE::GameObject>(String::NewFromUTF8("EnemyDeathBlast"));
        // Turned off before any component is added, so the parts don't wake on the prefab itself;
        // ExplodeCopy activates each copy instead.
        prefab->SetActive(false);
        Ref<Blast> blast = prefab->AddComponent<Blast>();
        blast->size = 1.5f;
        blast->duration = 0.6f;
        blast->destroyDelay = 1.0f;
        // ExplodeCopy calls Explode itself, so the blast isn't left to start on its own.
        blast->playOnStart = false;
        Ref<TarvoGame::BlastSmoke> smoke = prefab->AddComponent<TarvoGame::BlastSmoke>();
        smoke->duration = 1.6f;
        Ref<TarvoGame::BlastSparks> sparks = prefab->AddComponent<TarvoGame::BlastSparks>();
        sparks->size = 8.0f;
        sparks->velocity = TE::Vector3(120.0f, 120.0f, 0.0f);
        Ref<TarvoGame::BlastForce> force = prefab->AddComponent<TarvoGame::BlastForce>();
        force->radius = 3.0f;
        force->power = 400.0f;
        return prefab;
    }

    // The same children and components, built beforehand.
    Ref<TE::GameObject> MakeBuiltPrefab()
    {
        // Built through the native creation functions, with component class names in place of
        // script types, then wrapped for the script side at the end.
        GameObject* root = CreateGameObject("BuiltBlast", { "Transform" });
        root->SetActive(false);
        // Identical children, each with one emitter, so the number of emitters under a copy equals
        // kBurstChildren.
        for (int i = 0; i < kBurstChildren; ++i)
        {
            GameObject* child = CreateGameObject("Burst", { "Transform", "EllipsoidParticleEmitter", "ParticleRenderer", "ParticleAnimator" });
            child->FindTransform()->SetParent(root->FindTransform(), kWorldPositionStays);
        }
        // Has no emitter, so it adds to the cost of copying and removing but is not part of the
        // emitter count.
        GameObject* light = CreateGameObject("Light", { "Transform", "Light" });
        light->FindTransform()->SetParent(root->FindTransform(), kWorldPositionStays);
        return Wrap(root);
    }

    // One composer copy woken and exploded, as its Start does.
    Ref<TE::GameObject> ExplodeCopy(const Ref<TE::GameObject>& prefab)
    {
        // The order matters: activation wakes the copy and creates the parts the prefab doesn't
        // hold, so they exist by the time the two calls after it run. The caller has to destroy
        // the returned copy.
        Ref<TE::GameObject> copy = TE::Object::Instantiate(prefab);
        copy->SetActive(true);
        Ref<Blast> blast = copy->GetComponent<Blast>();
        blast->UpdateComponents();
        blast->Explode();
        return copy;
    }

    // Adds up the live particles of all emitters below the root, with true passed so that inactive
    // children are counted too. The entry calls it directly after the explosion, before the copy
    // is destroyed.
    int32_t ParticlesUnder(const Ref<TE::GameObject>& root)
    {
        int32_t count = 0;
        for (Ref<TE::ParticleEmitter> emitter : root->GetComponentsInChildren<TE::ParticleEmitter>(true))
            count += emitter->get_particleCount();
        return count;
    }

    // Times the composer: instantiating, waking, building the missing parts, exploding and
    // removing.
    void DeathBlasts(benchmark::State& state)
    {
        ScriptFrameScope frame;
        const Ref<TE::GameObject> prefab = s_BlastPrefab;
        // Allocated once outside the loop, so the array itself is not timed; each iteration
        // overwrites its slots.
        Ref<Array<Ref<TE::GameObject>>> copies = Array<Ref<TE::GameObject>>::New(kBlasts);
        for (auto _ : state)
        {
            for (int i = 0; i < kBlasts; ++i)
                copies->Set(i, ExplodeCopy(prefab));
            // Runs after all 20 copies exist, so they are alive together as in one frame. The
            // removal is timed, and without it copies would pile up from one iteration to the
            // next.
            for (int i = 0; i < kBlasts; ++i)
                TE::Object::DestroyImmediate(copies->Get(i));
        }
        // Counts single explosions, so the reported item rate is per blast and not per group of
        // 20.
        state.SetItemsProcessed(state.iterations() * kBlasts);
    }

    void PrebuiltBursts(benchmark::State& state)
    {
        ScriptFrameScope frame;
        const Ref<TE::GameObject> prefab = s_BuiltPrefab;
        Ref<Array<Ref<TE::GameObject>>> copies = Array<Ref<TE::GameObject>>::New(kBlasts);
        const TE::Color colour(1.0f, 0.5f, 0.0f, 1.0f);
        for (auto _ : state)
        {
            for (int i = 0; i < kBlasts; ++i)
            {
                Ref<TE::GameObject> copy = TE::Object::Instantiate(prefab);
                copy->SetActive(true);
                // Fetched once per copy and after activation, so the search is paid for once and
                // not per particle.
                Ref<Array<Ref<TE::ParticleEmitter>>> emitters = copy->GetComponentsInChildren<TE::ParticleEmitter>();
                // Deals the particles out in turn: with 8 children, particle 8 goes back to child
                // 0 and particle 9 to child 1. With 20 particles, children 0 to 3 would get three
                // each and the others two.
                for (int32_t n = 0; n < s_ParticlesPerBlast; ++n)
                    emitters->Get(n % kBurstChildren)
                        ->EmitParticle(TE::Vector3(0.0f, 0.0f, 0.0f), TE::Vector3(1.0f, 1.0f, 0.0f), 0.5f, 1.0f, colour, 0.0f, 20.0f);
                copies->Set(i, copy);
            }
            for (int i = 0; i < kBlasts; ++i)
                TE::Object::DestroyImmediate(copies->Get(i));
        }
        state.SetItemsProcessed(state.iterations() * kBlasts);
    }
}

TARVO_BENCHMARK_PROGRAM(ExplosionBenchmarks)
{
    InstallRegistrationLists();
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage, &RegisterGfxDeviceModuleCallbacks);
    // The managers are put in place before the script classes are registered and before any prefab
    // is made.
    SetManager(kTimeManagerSlot, ProduceResetObject<TimeManager>());
    SetManager(kPhysicsManagerSlot, ProduceResetObject<PhysicsManager>());
    SetManager(kResourceManagerSlot, ProduceResetObject<ResourceManager>());
    RegisterAllInternalCalls();
    RegisterTileMapKitClasses();
    RegisterInputKitClasses();
    RegisterCamera2DKitClasses();
    // A non-zero result means classes were refused, and the composer can't be built without them.
    if (RegisterGameLevelClasses() != 0)
    {
        std::fprintf(stderr, "the effect classes were refused\n");
        return 1;
    }
    // Lists the four classes that MakeBlastPrefab adds and five more that it doesn't, and comes
    // before the first of them is added to an object.
    for (const ScriptClass* klass : { Blast::StaticClass(), TarvoGame::BlastSmoke::StaticClass(), TarvoGame::BlastSparks::StaticClass(),
             TarvoGame::BlastForce::StaticClass(), TarvoGame::BlastFireball::StaticClass(), TarvoGame::BlastGlow::StaticClass(),
             TarvoGame::BlastShockwave::StaticClass(), TarvoGame::BlastLight::StaticClass(), TarvoGame::ParticleBurst::StaticClass() })
        MonoScript::CreateForClass(klass);
    // Must precede the trial explosion below, which is the first to build the effect's parts.
    AddBlastShaders();
    {
        ScriptFrameScope frame;
        s_BlastPrefab = MakeBlastPrefab();
        s_BuiltPrefab = MakeBuiltPrefab();
        // One untimed explosion measures what the composer really builds and emits. Both numbers
        // are read before the probe is destroyed.
        Ref<TE::GameObject> probe = ExplodeCopy(s_BlastPrefab);
        s_ParticlesPerBlast = ParticlesUnder(probe);
        const int32_t emitters = probe->GetComponentsInChildren<TE::ParticleEmitter>(true)->GetLength();
        TE::Object::DestroyImmediate(probe);
        // The ratio only means something if both sides do like work. Seven emitters, for instance,
        // or an explosion without particles ends the program with code 1 before anything is timed.
        if (emitters != kBurstChildren || s_ParticlesPerBlast == 0)
        {
            std::fprintf(stderr, "the explosion built %d particle children and emitted %d particles\n", emitters, s_ParticlesPerBlast);
            return 1;
        }
        std::printf("%d particles per explosion\n", s_ParticlesPerBlast);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("DeathBlasts/20", DeathBlasts);
    benchmark::RegisterBenchmark("PrebuiltBursts/20", PrebuiltBursts);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio of time (lower is faster):\n");
    // The names must match the registered ones exactly, including the "/20".
    PrintTimeRatio(reporter, "DeathBlasts/20", "PrebuiltBursts/20");
    benchmark::Shutdown();
    return 0;
}
