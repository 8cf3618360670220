// The movement motor beside what it drives, in the same run: one fixed step
// of 500 bodies, each driven by a MovementMotor (its physics step: the
// velocity read through the script Rigidbody, the acceleration limit and the
// clamps, the velocity written back), beside a native loop that reads, limits
// and writes the same bodies' velocities through the Rigidbody component
// directly. And one frame of 1,000 pooled bullets in flight over the merged
// box colliders of a 64 x 64 tile map (each bullet's ray over its step and
// its move), beside the same ray casts through the physics layer's
// closest-hit query and the same moves done on the native transforms. And
// one frame of 300 armed enemies' routines walking towards the player (each
// resume: the frame time, the probe ray ahead, the motor's move and the turn
// towards the player), beside a hand-written switch state machine per enemy
// making the same ray, motor and turn calls. And one fixed step of 50
// sidekicks beyond their path distance on a 256 x 256 room map (each asks
// the tile path service for a path to the player), beside the same 50
// FindPathStatic calls from the same positions: the search must dominate.
// Ratios are printed at the end.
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
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/Queries/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Bullet.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/GameScriptRegistration.h"
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Scripts/Kits/Camera2D/Camera2DKitRegistration.h"
#include "Scripts/Kits/Input/InputKitRegistration.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkProgram.h"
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

    // The tile map: 64 x 64 unit tiles whose walls are merged into long boxes,
    // the border and seven inner columns with a gap at each end; the bullets
    // fly up the lanes between the columns.
    constexpr int kMapTiles = 64;
    constexpr int kBullets = 1000;
    constexpr int kLanes = 8;
    constexpr double kFrameSeconds = 0.02;
    // Frames between putting the bullets back at their starts, well before
    // any reaches the top wall.
    constexpr int kFramesPerFlight = 64;
    constexpr float kBulletSpeed = 20.0f;

    StaticRef<Array<Ref<TarvoGame::Bullet>>> s_Bullets;
    std::vector<Transform*> s_BulletTransforms;
    std::vector<Vector3f> s_BulletStarts;

    void AddWall(const Vector3f& centre, const Vector3f& size)
    {
        GameObject* wall = CreateGameObject("Wall", { "Transform", "BoxCollider" });
        wall->FindTransform()->SetPosition(centre);
        static_cast<BoxCollider*>(wall->FindComponentOfType(BoxCollider::GetStaticTypeRecord()))->SetSize(size);
    }

    void BuildMap()
    {
        const float side = static_cast<float>(kMapTiles);
        AddWall(Vector3f(side * 0.5f, 0.5f, 0.0f), Vector3f(side, 1.0f, 1.0f));
        AddWall(Vector3f(side * 0.5f, side - 0.5f, 0.0f), Vector3f(side, 1.0f, 1.0f));
        AddWall(Vector3f(0.5f, side * 0.5f, 0.0f), Vector3f(1.0f, side, 1.0f));
        AddWall(Vector3f(side - 0.5f, side * 0.5f, 0.0f), Vector3f(1.0f, side, 1.0f));
        for (int column = 1; column < kLanes; ++column)
            AddWall(Vector3f(static_cast<float>(column * kMapTiles / kLanes) + 0.5f, side * 0.5f, 0.0f), Vector3f(1.0f, side - 8.0f, 1.0f));
    }

    // Pooled bullets with a small sphere collider, spread over the lanes,
    // flying up at 20 units per second against every layer.
    bool BuildBullets()
    {
        s_Bullets = Array<Ref<TarvoGame::Bullet>>::New(kBullets);
        for (int i = 0; i < kBullets; ++i)
        {
            GameObject* gameObject = CreateGameObject("Bullet", { "Transform", "SphereCollider" });
            static_cast<SphereCollider*>(gameObject->FindComponentOfType(SphereCollider::GetStaticTypeRecord()))->SetRadius(0.1f);
            const int lane = i % kLanes;
            const Vector3f start(static_cast<float>(lane * kMapTiles / kLanes) + 4.0f + static_cast<float>(i / kLanes % 5) * 0.5f, 2.0f + static_cast<float>(i / kLanes / 5) * 0.6f, 0.0f);
            Transform* transform = gameObject->FindTransform();
            transform->SetPosition(start);
            s_BulletTransforms.push_back(transform);
            s_BulletStarts.push_back(start);
            Ref<TE::GameObject> wrapper = Ref<TE::GameObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(gameObject)));
            Ref<TarvoGame::Bullet> bullet = wrapper->AddComponent<TarvoGame::Bullet>();
            if (!bullet)
                return false;
            bullet->pooled = true;
            bullet->hitLayers = TE::LayerMask{ -1 };
            bullet->speed = kBulletSpeed;
            s_Bullets.Get()->Set(i, bullet);
        }
        return true;
    }

    // Puts the bullets back every kFramesPerFlight frames, outside the timing.
    void Rewind(benchmark::State& state, int& frames)
    {
        if (++frames < kFramesPerFlight)
            return;
        state.PauseTiming();
        for (size_t i = 0; i < s_BulletTransforms.size(); ++i)
            s_BulletTransforms[i]->SetPosition(s_BulletStarts[i]);
        frames = 0;
        state.ResumeTiming();
    }

    void BulletFrame(benchmark::State& state)
    {
        const Ref<Array<Ref<TarvoGame::Bullet>>> bullets = s_Bullets;
        int frames = 0;
        for (auto _ : state)
        {
            for (Ref<TarvoGame::Bullet> bullet : bullets)
                bullet->Update();
            Rewind(state, frames);
        }
        state.SetItemsProcessed(state.iterations() * kBullets);
    }

    // The same frame written natively: the closest-hit ray over the step,
    // then the move along up with z brought back to 0.
    void NativeBulletFrame(benchmark::State& state)
    {
        const float step = kBulletSpeed * static_cast<float>(kFrameSeconds);
        int frames = 0;
        int hits = 0;
        for (auto _ : state)
        {
            for (Transform* transform : s_BulletTransforms)
            {
                const Vector3f origin = transform->GetPosition();
                const Vector3f up = transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
                RaycastHit hit;
                if (RaycastClosest(origin, up, hit, -1, 0, step))
                {
                    ++hits;
                    continue;
                }
                Vector3f moved = origin + up * step;
                moved.z = 0.0f;
                transform->SetPosition(moved);
            }
            Rewind(state, frames);
        }
        benchmark::DoNotOptimize(hits);
        state.SetItemsProcessed(state.iterations() * kBullets);
    }

    // The enemies: 300 on a grid clear of the map, walking for good (a move
    // time no frame reaches) towards a player above them.
    constexpr int kEnemies = 300;
    const Vector3f kPlayerPosition(300.0f, 100.0f, 0.0f);

    StaticRef<Array<Ref<TarvoGame::Enemy>>> s_Enemies;
    StaticRef<Array<Ref<IEnumerator>>> s_Brains;

    bool BuildEnemies()
    {
        GameObject* playerObject = CreateGameObject("Player", { "Transform" });
        playerObject->FindTransform()->SetPosition(kPlayerPosition);
        Ref<TE::GameObject> playerWrapper = Ref<TE::GameObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(playerObject)));
        // Sight needs only the live player's transform: it never wakes.
        playerWrapper->SetActive(false);
        TarvoGame::Player::instance = playerWrapper->AddComponent<TarvoGame::Player>();
        s_Enemies = Array<Ref<TarvoGame::Enemy>>::New(kEnemies);
        s_Brains = Array<Ref<IEnumerator>>::New(kEnemies);
        for (int i = 0; i < kEnemies; ++i)
        {
            GameObject* gameObject = CreateGameObject("Enemy", { "Transform", "Rigidbody" });
            gameObject->FindTransform()->SetPosition(Vector3f(200.0f + static_cast<float>(i % 30) * 4.0f, static_cast<float>(i / 30) * 4.0f, 0.0f));
            static_cast<Rigidbody*>(gameObject->FindComponentOfType(Rigidbody::GetStaticTypeRecord()))->SetUseGravity(false);
            Ref<TE::GameObject> wrapper = Ref<TE::GameObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(gameObject)));
            wrapper->SetActive(false);
            wrapper->AddComponent<MovementMotor>();
            Ref<TarvoGame::Enemy> enemy = wrapper->AddComponent<TarvoGame::Enemy>();
            enemy->aggressive = true;
            enemy->minMoveTime = enemy->maxMoveTime = 1.0e9f;
            wrapper->SetActive(true);
            if (!enemy || !enemy->motor)
                return false;
            // The first step runs the start and the look, and walks once.
            Ref<IEnumerator> brain = enemy->Brain();
            if (!brain->MoveNext())
                return false;
            s_Enemies.Get()->Set(i, enemy);
            s_Brains.Get()->Set(i, brain);
        }
        return true;
    }

    void BrainWalkingFrame(benchmark::State& state)
    {
        const Ref<Array<Ref<IEnumerator>>> brains = s_Brains;
        for (auto _ : state)
            for (Ref<IEnumerator> brain : brains)
                brain->MoveNext();
        state.SetItemsProcessed(state.iterations() * kEnemies);
    }

    // The walking state of the same cycle as a switch over a state field.
    struct SwitchedEnemy
    {
        enum class State { kWalking, kAiming };
        State state = State::kWalking;
        float moveElapsed = 0.0f;
        TE::Vector3 heading;
    };
    std::vector<SwitchedEnemy> s_Switched;

    void SwitchedWalkingFrame(benchmark::State& state)
    {
        const Ref<Array<Ref<TarvoGame::Enemy>>> enemies = s_Enemies;
        for (auto _ : state)
        {
            for (int i = 0; i < kEnemies; ++i)
            {
                SwitchedEnemy& machine = s_Switched[i];
                const Ref<TarvoGame::Enemy> enemy = enemies->Get(i);
                switch (machine.state)
                {
                    case SwitchedEnemy::State::kWalking:
                        machine.moveElapsed += TE::Time::get_deltaTime();
                        if (machine.moveElapsed < enemy->timeMoveBetweenShots)
                        {
                            if (TE::Physics::Raycast(enemy->get_transform()->get_position(), machine.heading, enemy->obstacleProbeDistance, enemy->obstacleLayers.m_Mask))
                                enemy->motor->Move(TE::Vector3::get_zero());
                            else
                                enemy->motor->Move(machine.heading * enemy->moveSpeed);
                            enemy->FaceTarget();
                        }
                        else
                            machine.state = SwitchedEnemy::State::kAiming;
                        break;
                    case SwitchedEnemy::State::kAiming:
                        break;
                }
            }
        }
        state.SetItemsProcessed(state.iterations() * kEnemies);
    }

    void BuildSwitchedEnemies()
    {
        for (Ref<TarvoGame::Enemy> enemy : s_Enemies.Get())
        {
            SwitchedEnemy machine;
            machine.heading = (TE::FromNative(kPlayerPosition) - enemy->get_transform()->get_position()).get_normalized();
            s_Switched.push_back(machine);
        }
    }

    // The sidekicks' map: 256 x 256 unit tiles in rooms of 15 x 15 floor
    // cells behind one-cell walls, a door in the middle of each wall; the
    // player in the far corner, the sidekicks spread over the rooms.
    constexpr int32_t kPathMapSide = 256;
    constexpr int32_t kRoomPitch = 16;
    constexpr int kSidekicks = 50;

    StaticRef<Array<Ref<TarvoGame::Sidekick>>> s_Sidekicks;
    StaticRef<List<TE::Vector3>> s_Path;
    StaticRef<TarvoGame::Player> s_SidekicksPlayer;
    std::vector<TE::Vector3> s_SidekickStarts;
    TE::Vector3 s_PlayerPosition;

    bool RoomWall(int32_t row, int32_t column)
    {
        const bool wallRow = row % kRoomPitch == kRoomPitch - 1, wallColumn = column % kRoomPitch == kRoomPitch - 1;
        const bool door = (wallRow && !wallColumn && column % kRoomPitch == kRoomPitch / 2) || (wallColumn && !wallRow && row % kRoomPitch == kRoomPitch / 2);
        return (wallRow || wallColumn) && !door;
    }

    // Tile (r, c)'s centre is (c + 0.5, -(r + 0.5)).
    TE::Vector3 TileCentre(int32_t row, int32_t column) { return TE::Vector3(static_cast<float>(column) + 0.5f, -(static_cast<float>(row) + 0.5f), 0.0f); }

    bool BuildSidekicks()
    {
        using namespace TileMapKit;
        Ref<TE::GameObject> map = New<TE::GameObject>(String::NewFromUTF8("TileMap"));
        Ref<TileSystem> system = map->AddComponent<TileSystem>();
        system->Initialize(kPathMapSide, kPathMapSide, 32, 32, TE::Vector3(1, 1, 1));
        for (int32_t row = 0; row < kPathMapSide; ++row)
            for (int32_t column = 0; column < kPathMapSide; ++column)
            {
                Ref<TileData> tile = New<TileData>();
                tile->flags = TileFlag::kPainted | (RoomWall(row, column) ? TileFlag::kSolid : 0);
                system->SetTile(row, column, tile);
            }
        map->AddComponent<TarvoGame::JumpPointGrid>();
        map->AddComponent<TarvoGame::TilePathService>();

        // The sidekicks find their player through Player.Instance (it never
        // wakes); the enemies' benchmark keeps its own.
        Ref<TE::GameObject> player = New<TE::GameObject>(String::NewFromUTF8("Player"));
        player->SetActive(false);
        s_PlayerPosition = TileCentre(kPathMapSide - 2, kPathMapSide - 2);
        player->get_transform()->set_position(s_PlayerPosition);
        s_SidekicksPlayer = player->AddComponent<TarvoGame::Player>();
        const Ref<TarvoGame::Player> enemiesPlayer = TarvoGame::Player::instance;
        TarvoGame::Player::instance = s_SidekicksPlayer.Get();

        s_Sidekicks = Array<Ref<TarvoGame::Sidekick>>::New(kSidekicks);
        s_Path = New<List<TE::Vector3>>();
        for (int i = 0; i < kSidekicks; ++i)
        {
            const TE::Vector3 start = TileCentre(1 + (i % 10) * 20 % (kPathMapSide - kRoomPitch), 1 + (i / 10) * 37 % (kPathMapSide - kRoomPitch));
            Ref<TE::GameObject> holder = New<TE::GameObject>(String::NewFromUTF8("Sidekick"));
            holder->SetActive(false);
            holder->get_transform()->set_position(start);
            holder->AddComponent<TE::Rigidbody>();
            holder->AddComponent<MovementMotor>();
            Ref<TarvoGame::Sidekick> sidekick = holder->AddComponent<TarvoGame::Sidekick>();
            sidekick->maxHealth = 10;
            holder->SetActive(true);
            if (!sidekick->motor || !TarvoGame::TilePathService::FindPathStatic(s_Path.Get(), start, s_PlayerPosition))
                return false;
            s_Sidekicks.Get()->Set(i, sidekick);
            s_SidekickStarts.push_back(start);
        }
        TarvoGame::Player::instance = enemiesPlayer;
        return true;
    }

    // Each step asks again: the sidekicks stand where they were.
    void SidekickPathStep(benchmark::State& state)
    {
        const Ref<Array<Ref<TarvoGame::Sidekick>>> sidekicks = s_Sidekicks;
        const Ref<TarvoGame::Player> enemiesPlayer = TarvoGame::Player::instance;
        TarvoGame::Player::instance = s_SidekicksPlayer.Get();
        for (auto _ : state)
            for (Ref<TarvoGame::Sidekick> sidekick : sidekicks)
            {
                sidekick->followingPath = false;
                sidekick->UpdateMovement();
            }
        TarvoGame::Player::instance = enemiesPlayer;
        state.SetItemsProcessed(state.iterations() * kSidekicks);
    }

    void FindPathStaticCalls(benchmark::State& state)
    {
        const Ref<List<TE::Vector3>> path = s_Path;
        for (auto _ : state)
            for (const TE::Vector3& start : s_SidekickStarts)
                benchmark::DoNotOptimize(TarvoGame::TilePathService::FindPathStatic(path, start, s_PlayerPosition));
        state.SetItemsProcessed(state.iterations() * kSidekicks);
    }

    const char* const kPairs[][2] = { { "MotorFixedStep", "NativeVelocityStep" }, { "BulletFrame", "NativeBulletFrame" }, { "BrainWalkingFrame", "SwitchedWalkingFrame" },
        { "SidekickPathStep", "FindPathStaticCalls" } };
}

TARVO_BENCHMARK_PROGRAM(ActorBenchmarks)
{
    static const RegistrationLists kPhysicsLists = { &NoPhysicsBenchmarkRegistrations, &NoPhysicsBenchmarkRegistrations, &RegisterPhysicsClasses };
    SetRegistrationLists(&kPhysicsLists);
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage);
    SetManager(kTimeManagerSlot, ProduceResetObject<TimeManager>());
    SetManager(kPhysicsManagerSlot, ProduceResetObject<PhysicsManager>());
    RegisterAllInternalCalls();
    RegisterTileMapKitClasses();
    RegisterInputKitClasses();
    RegisterCamera2DKitClasses();
    if (RegisterGameLevelClasses() != 0 || RegisterGameActorClasses() != 0)
    {
        std::fprintf(stderr, "the actor classes were refused\n");
        return 1;
    }
    MonoScript::CreateForClass(MovementMotor::StaticClass());
    MonoScript::CreateForClass(TarvoGame::Bullet::StaticClass());
    MonoScript::CreateForClass(TarvoGame::Enemy::StaticClass());
    MonoScript::CreateForClass(TarvoGame::Player::StaticClass());
    for (const ScriptClass* klass : { TileMapKit::TileSystem::StaticClass(), TileMapKit::Chunk::StaticClass(), TarvoGame::JumpPointGrid::StaticClass(),
             TarvoGame::TilePathService::StaticClass(), TarvoGame::Sidekick::StaticClass() })
        MonoScript::CreateForClass(klass);
    KitPlayMode::Override(true, false);
    // Frames of 0.02 s: the bullets' step is 0.4.
    ManualClock clock;
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.Advance(kFrameSeconds);
        GetTimeManager()->Update();
    }
    if (!(TE::Time::get_deltaTime() > 0.0f))
    {
        std::fprintf(stderr, "the frame time did not advance\n");
        return 1;
    }
    BuildMap();
    if (!BuildBullets())
    {
        std::fprintf(stderr, "a bullet could not be added\n");
        return 1;
    }
    if (!BuildBodies())
    {
        std::fprintf(stderr, "a motor did not find its body\n");
        return 1;
    }
    if (!BuildEnemies())
    {
        std::fprintf(stderr, "an enemy's routine did not start walking\n");
        return 1;
    }
    BuildSwitchedEnemies();
    if (!BuildSidekicks())
    {
        std::fprintf(stderr, "a sidekick could not be set up or found no path\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("MotorFixedStep", MotorFixedStep);
    benchmark::RegisterBenchmark("NativeVelocityStep", NativeVelocityStep);
    benchmark::RegisterBenchmark("BulletFrame", BulletFrame);
    benchmark::RegisterBenchmark("NativeBulletFrame", NativeBulletFrame);
    benchmark::RegisterBenchmark("BrainWalkingFrame", BrainWalkingFrame);
    benchmark::RegisterBenchmark("SwitchedWalkingFrame", SwitchedWalkingFrame);
    benchmark::RegisterBenchmark("SidekickPathStep", SidekickPathStep);
    benchmark::RegisterBenchmark("FindPathStaticCalls", FindPathStaticCalls);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("script / native (lower is faster):", kPairs);
    benchmark::Shutdown();
    return 0;
}
