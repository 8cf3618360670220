// The movement motor beside what it drives, in the same run: one fixed step
// of 500 bodies, each driven by a MovementMotor (its physics step: the
// velocity read through the script Rigidbody, the acceleration limit and the
// clamps, the velocity written back), beside a native loop that reads, limits
// and writes the same bodies' velocities through the Rigidbody component
// directly. Ratios are printed at the end.
#include <algorithm>
#include <cstdio>
#include <vector>
#include <benchmark/benchmark.h>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/GameScriptRegistration.h"
#include "Scripts/Kits/KitTexts.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkScriptComponents.h"

namespace
{
    using TarvoGame::MovementMotor;
    namespace TE = TarvoEngine;

    constexpr int kBodies = 500;
    constexpr float kAcceleration = 10.0f;
    constexpr float kSpeed = 5.0f;
    const Vector3f kDirection(0.6f, 0.8f, 0.0f);

    StaticRef<Array<Ref<MovementMotor>>> s_Motors;
    std::vector<Rigidbody*> s_Bodies;

    // The bodies of 500 weightless objects, each with a motor heading
    // (0.6, 0.8, 0) at speed 5 under an acceleration limit of 10.
    bool BuildBodies()
    {
        s_Motors = Array<Ref<MovementMotor>>::New(kBodies);
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject* gameObject = CreateGameObject("Walker", { "Transform", "Rigidbody" });
            gameObject->FindTransform()->SetPosition(Vector3f(static_cast<float>(i % 25) * 2.0f, 0.0f, static_cast<float>(i / 25) * 2.0f));
            Rigidbody* body = static_cast<Rigidbody*>(gameObject->FindComponentOfType(Rigidbody::GetStaticTypeRecord()));
            body->SetUseGravity(false);
            s_Bodies.push_back(body);
            Ref<TE::GameObject> wrapper = Ref<TE::GameObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(gameObject)));
            Ref<MovementMotor> motor = wrapper->AddComponent<MovementMotor>();
            if (!motor || !motor->is3D)
                return false;
            motor->useAcceleration = true;
            motor->acceleration = kAcceleration;
            motor->Move(TE::FromNative(kDirection * kSpeed));
            s_Motors.Get()->Set(i, motor);
        }
        return true;
    }

    void MotorFixedStep(benchmark::State& state)
    {
        const Ref<Array<Ref<MovementMotor>>> motors = s_Motors;
        for (auto _ : state)
            for (Ref<MovementMotor> motor : motors)
                motor->FixedUpdate();
        state.SetItemsProcessed(state.iterations() * kBodies);
    }

    // The same step written against the component: read, limit, clamp, write.
    void NativeVelocityStep(benchmark::State& state)
    {
        const float dt = GetTimeManager()->GetFixedDeltaTime();
        for (auto _ : state)
            for (Rigidbody* body : s_Bodies)
            {
                const Vector3f v = body->GetVelocity();
                Vector3f next = v + kDirection * (kAcceleration * dt);
                const float length = Magnitude(next);
                if (length > kSpeed)
                    next = next * (kSpeed / length);
                body->SetVelocity(next);
            }
        state.SetItemsProcessed(state.iterations() * kBodies);
    }

    const char* const kPairs[][2] = { { "MotorFixedStep", "NativeVelocityStep" } };
}

int main(int argc, char** argv)
{
    static const RegistrationLists kPhysicsLists = { &NoPhysicsBenchmarkRegistrations, &NoPhysicsBenchmarkRegistrations, &RegisterPhysicsClasses };
    SetRegistrationLists(&kPhysicsLists);
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage);
    SetManager(kTimeManagerSlot, ProduceResetObject<TimeManager>());
    SetManager(kPhysicsManagerSlot, ProduceResetObject<PhysicsManager>());
    RegisterAllInternalCalls();
    if (RegisterGameActorClasses() != 0)
    {
        std::fprintf(stderr, "the actor classes were refused\n");
        return 1;
    }
    MonoScript::CreateForClass(MovementMotor::StaticClass());
    if (!BuildBodies())
    {
        std::fprintf(stderr, "a motor did not find its body\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("MotorFixedStep", MotorFixedStep);
    benchmark::RegisterBenchmark("NativeVelocityStep", NativeVelocityStep);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("motor step / native velocity step (lower is faster):", kPairs);
    benchmark::Shutdown();
    return 0;
}
