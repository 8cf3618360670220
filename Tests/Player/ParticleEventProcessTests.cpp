// Particle collisions with a plane and with walls of the 3D and 2D worlds, and
// particles passing a trigger volume, in the test build's player loop, as
// the scripts on the systems hear of them: "OnParticleCollision" once a
// frame for the run of events against the plane's transform, no particle
// below the plane nor past a wall's near face, particles coming back off
// the walls, and "OnParticleTrigger" listing each particle once as it enters
// the volume and once as it leaves.
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/PlayerLog.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
constexpr int kParticleEventFrames = 150;
constexpr float kWallShotSize = 0.1f;
constexpr float kWallThickness = 0.2f;
// The wall's centre, ahead of the shot's emitter at the origin of its row.
constexpr float kWallZ = 1.5f;

// A world-space system with its own seed whose particles start with the
// speed, lifetime and size given, without a shape, emitting rate a second.
ParticleSystemModules& WorldSystem(Object& object, int32_t seed, float speed, float lifetime, float size, float rate)
{
    ParticleSystem& system = static_cast<ParticleSystem&>(object);
    system.GetSettings().autoRandomSeed = false;
    system.GetSettings().randomSeed = seed;
    system.GetSettings().moveWithTransform = kParticleSimulationWorld;
    ParticleSystemModules& m = system.GetModules();
    m.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, speed);
    m.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, lifetime);
    m.initial.startSize.Reset(MinMaxCurve::ModeConstant, size);
    m.shape.SetEnabled(false);
    m.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, rate);
    return m;
}

// Falling under gravity from 2 units above the floor plane, bouncing off it.
bool SetUpFallingSystem(Object& object)
{
    ParticleSystemModules& m = WorldSystem(object, 7, 0.0f, 2.0f, 0.2f, 20.0f);
    m.initial.gravityModifier.Reset(MinMaxCurve::ModeConstant, 1.0f);
    CollisionModule& collision = m.collision;
    collision.SetEnabled(true);
    collision.type = kParticleCollisionPlanes;
    collision.collisionMessages = true;
    collision.m_Bounce.Reset(MinMaxCurve::ModeConstant, 0.5f);
    return true;
}

// Three particles at once moving +z at 2 units a second through the
// volume one to three units ahead, entering and leaving it once each.
bool SetUpCrossingSystem(Object& object)
{
    ParticleSystemModules& m = WorldSystem(object, 9, 2.0f, 10.0f, 0.1f, 0.0f);
    m.emission.m_BurstCount = 1;
    m.emission.m_Bursts[0] = ParticleSystemEmissionBurst{ 0.0f, 3u, 3u, 1u, 0.01f };
    TriggerModule& trigger = m.trigger;
    trigger.SetEnabled(true);
    trigger.inside = kTriggerIgnore;
    trigger.outside = kTriggerIgnore;
    trigger.enter = kTriggerCallback;
    trigger.exit = kTriggerCallback;
    return true;
}

// Fired along +z at 6 units a second into the wall a unit and a half
// ahead, colliding with the 3D world as the muzzle flash does.
bool SetUpWallShot(Object& object)
{
    ParticleSystemModules& m = WorldSystem(object, 11, 6.0f, 1.0f, kWallShotSize, 30.0f);
    CollisionModule& collision = m.collision;
    collision.SetEnabled(true);
    collision.type = kParticleCollisionWorld;
    collision.collisionMode = kParticleCollision3D;
    collision.m_Bounce.Reset(MinMaxCurve::ModeConstant, 0.6f);
    collision.m_Dampen.Reset(MinMaxCurve::ModeConstant, 0.3f);
    collision.quality = 1;
    collision.voxelSize = 0.25f;
    return true;
}

// The same shot driven along +x by a velocity over its life, against a
// wall of the 2D physics.
bool SetUpWallShot2D(Object& object)
{
    SetUpWallShot(object);
    ParticleSystemModules& m = static_cast<ParticleSystem&>(object).GetModules();
    m.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m.velocity.SetEnabled(true);
    m.velocity.inWorldSpace = true;
    m.velocity.x.Reset(MinMaxCurve::ModeConstant, 6.0f);
    m.velocity.y.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m.velocity.z.Reset(MinMaxCurve::ModeConstant, 0.0f);
    m.collision.collisionMode = kParticleCollision2D;
    return true;
}

bool SetUpWall2D(Object& object)
{
    static_cast<BoxCollider2D&>(object).SetSize(Vector2f(kWallThickness, 2.0f));
    return true;
}

bool SetUpWall(Object& object)
{
    static_cast<BoxCollider&>(object).SetSize(Vector3f(2.0f, 2.0f, kWallThickness));
    return true;
}

bool SetUpVolume(Object& object)
{
    BoxCollider& box = static_cast<BoxCollider&>(object);
    box.SetIsTrigger(true);
    box.SetSize(Vector3f(2.0f, 2.0f, 2.0f));
    return true;
}

ScriptedLevel ParticleEventLevel()
{
    ScriptedLevel level;
    level.objects.push_back({ "Floor", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.objects.push_back({ "Falling", nullptr, true, Vector3f(0.0f, 2.0f, 0.0f) });
    level.components.push_back({ "Falling", &TypeRecords::ParticleSystem, &SetUpFallingSystem });
    level.behaviours.push_back({ "Falling", "PlayerTests.ParticleCollisionCounter", true });
    level.objects.push_back({ "Volume", nullptr, true, Vector3f(20.0f, 0.0f, 2.0f) });
    level.components.push_back({ "Volume", &TypeRecords::BoxCollider, &SetUpVolume });
    level.objects.push_back({ "Crossing", nullptr, true, Vector3f(20.0f, 0.0f, 0.0f) });
    level.components.push_back({ "Crossing", &TypeRecords::ParticleSystem, &SetUpCrossingSystem });
    level.behaviours.push_back({ "Crossing", "PlayerTests.ParticleTriggerLogger", true });
    level.objects.push_back({ "Wall", nullptr, true, Vector3f(40.0f, 0.0f, kWallZ) });
    level.components.push_back({ "Wall", &TypeRecords::BoxCollider, &SetUpWall });
    level.objects.push_back({ "WallShot", nullptr, true, Vector3f(40.0f, 0.0f, 0.0f) });
    level.components.push_back({ "WallShot", &TypeRecords::ParticleSystem, &SetUpWallShot });
    level.behaviours.push_back({ "WallShot", "PlayerTests.ParticleExtentProbe", true });
    level.objects.push_back({ "Wall2D", nullptr, true, Vector3f(60.0f + kWallZ, 0.0f, 0.0f) });
    level.components.push_back({ "Wall2D", &TypeRecords::BoxCollider2D, &SetUpWall2D });
    level.objects.push_back({ "WallShot2D", nullptr, true, Vector3f(60.0f, 0.0f, 0.0f) });
    level.components.push_back({ "WallShot2D", &TypeRecords::ParticleSystem, &SetUpWallShot2D });
    level.behaviours.push_back({ "WallShot2D", "PlayerTests.ParticleExtentProbe", true });
    level.fill = [](const ScriptedLevelContents& contents) {
        GameObject* floor = contents.FindGameObject("Floor");
        GameObject* falling = contents.FindGameObject("Falling");
        GameObject* crossing = contents.FindGameObject("Crossing");
        GameObject* volume = contents.FindGameObject("Volume");
        if (floor == nullptr || falling == nullptr || crossing == nullptr || volume == nullptr)
            return false;
        auto systemOf = [](GameObject* object) { return static_cast<ParticleSystem*>(object->FindComponentOfType(&TypeRecords::ParticleSystem)); };
        systemOf(falling)->GetModules().collision.planes[0] = floor->FindTransform();
        systemOf(crossing)->GetModules().trigger.collisionShapes[0] = PPtr<Tarvo::Component>(volume->FindComponentOfType(&TypeRecords::BoxCollider));
        return true;
    };
    return level;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}
}

TEST(ParticleEventProcess, CollisionsAndTriggerCrossingsReachTheSystemsScripts)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), ParticleEventLevel()));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kParticleEventFrames, {});
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;

    // One message a frame with collisions, against the floor, counted in
    // order, each with the frame's events behind it.
    const std::vector<std::string> collisions = LinesStartingWith(run.output, "particle-collision ");
    ASSERT_GT(collisions.size(), 10u) << run.output;
    std::set<std::string> frames;
    for (size_t k = 0; k < collisions.size(); ++k)
    {
        const std::vector<std::string> words = Words(collisions[k]);
        ASSERT_EQ(5u, words.size()) << collisions[k];
        EXPECT_TRUE(frames.insert(words[0]).second) << "one message a frame: " << collisions[k];
        EXPECT_EQ(std::to_string(k + 1), words[1]);
        EXPECT_EQ("Floor", words[2]);
        EXPECT_NE("0", words[3]) << "a message has events behind it";
        EXPECT_GE(std::stof(words[4]), 0.0f) << "no particle below the floor: " << collisions[k];
    }

    // Each particle enters once and leaves once, leaving after it entered.
    std::map<std::string, int> entered, left;
    for (const std::string& line : LinesStartingWith(run.output, "particle-trigger "))
    {
        const std::vector<std::string> words = Words(line);
        ASSERT_GE(words.size(), 2u) << line;
        std::map<std::string, int>& into = words[1] == "enter" ? entered : left;
        for (size_t w = 2; w < words.size(); ++w)
        {
            EXPECT_EQ(0u, into.count(words[w])) << words[1] << " twice: " << line;
            into[words[w]] = std::stoi(words[0]);
        }
    }
    EXPECT_EQ((std::map<std::string, int>::size_type)3, entered.size()) << run.output;
    EXPECT_EQ(entered.size(), left.size());
    for (const auto& [index, frame] : entered)
        EXPECT_LT(frame, left.count(index) != 0 ? left[index] : 0) << "particle " << index;

    // Fired into the walls, no particle passes a near face, and they come
    // back off them: the 3D shot along z, the 2D one along x.
    const float nearFace = kWallZ - kWallThickness / 2.0f - kWallShotSize / 2.0f + 0.01f;
    int bounced[2] = {}, logged[2] = {};
    for (const std::string& line : LinesStartingWith(run.output, "particle-extent "))
    {
        const std::vector<std::string> words = Words(line);
        if (words.size() != 6)
            continue;
        // The 2D shot's particles start at x 60.
        const int twoD = std::stof(words[2]) > 50.0f ? 1 : 0;
        ++logged[twoD];
        const float reach = twoD ? std::stof(words[2]) - 60.0f : std::stof(words[3]);
        EXPECT_LE(reach, nearFace) << line;
        bounced[twoD] += std::stof(words[twoD ? 4 : 5]) < 0.0f ? 1 : 0;
    }
    for (int twoD : { 0, 1 })
    {
        EXPECT_GT(logged[twoD], 100) << twoD << run.output;
        EXPECT_GT(bounced[twoD], 0) << twoD;
    }
    EXPECT_EQ(MissingEngineScriptEntries(), LoggedErrors(run.output)) << run.output;
}
