/*
 * Sets up a foundation, physics object, default material and scene around each test and records
 * what the simulation reports back. Scenes made through MakeScene send their events to one shared
 * recorder, and the helpers list the scenes and actors they make so that TearDown can release them
 * ahead of the material, physics object and foundation. The allocator and error recorder are
 * handed to the foundation, so they are fixture members that outlive it. A test steps the scene,
 * then reads the recorders or queries the scene.
 */
#pragma once
// Test helpers of the physics library layer: a foundation over the engine's
// "Physics" label, an error recorder, an event recorder and a scene with
// helpers to build and step it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/FixedConstraint.h"
#include "Runtime/Physics/Library/Foundation.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/Library/Tasks.h"

namespace PhysicsLibTest
{
using namespace PhysicsLib;

// The box most cases build with: one unit a side.
inline const Geometry kUnitBox = Geometry::Box(Vector3f(0.5f, 0.5f, 0.5f));

struct LabelAllocator final : AllocatorCallback
{
    // Allocation and release name the same label, so a block goes back under the label it was
    // taken from.
    void* allocate(size_t size, const char*, const char*, int) override { return MallocWithLabel(size, 16, kMemPhysics); }
    void deallocate(void* pointer) override { FreeWithLabel(pointer, kMemPhysics); }
};

struct ErrorRecorder final : ErrorCallback
{
    // Both lists grow together, so codes[i] belongs to messages[i]. The text is copied into a
    // string and does not depend on the caller's buffer.
    void reportError(uint32_t code, const char* message, const char*, int) override
    {
        codes.push_back(code);
        messages.push_back(message);
    }
    std::vector<uint32_t> codes;
    std::vector<std::string> messages;
};

// A contact pair copied out of its callback. The points are owned here; the shape pointers are
// not, so they must not be followed once a test has released the shapes.
struct RecordedContact
{
    Shape* shapes[2];
    uint16_t events;
    uint16_t flags;
    uint16_t headerFlags;
    std::vector<ContactPairPoint> points;
};

struct EventRecorder final : SimulationEventCallback
{
    void onConstraintBreak(ConstraintInfo* constraints, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
            broken.push_back(constraints[i].externalReference);
    }
    void onWake(RigidActor** actors, uint32_t count) override { woken.insert(woken.end(), actors, actors + count); }
    void onSleep(RigidActor** actors, uint32_t count) override { slept.insert(slept.end(), actors, actors + count); }
    void onContact(const ContactPairHeader& header, const ContactPair* pairs, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            RecordedContact contact{{pairs[i].shapes[0], pairs[i].shapes[1]}, pairs[i].events, pairs[i].flags, header.flags, {}};
            // Sized first because extractContacts writes into the caller's array. A pair with no
            // contacts skips the call and keeps an empty vector.
            contact.points.resize(pairs[i].contactCount);
            if (!contact.points.empty())
                pairs[i].extractContacts(contact.points.data(), static_cast<uint32_t>(contact.points.size()));
            contacts.push_back(contact);
        }
    }
    void onTrigger(TriggerPair* pairs, uint32_t count) override { triggers.insert(triggers.end(), pairs, pairs + count); }
    // Lets a test drop the events of its set-up steps and look just at what follows. Recorded
    // errors are kept elsewhere and stay.
    void Clear()
    {
        contacts.clear();
        triggers.clear();
        broken.clear();
        woken.clear();
        slept.clear();
    }

    std::vector<RecordedContact> contacts;
    std::vector<TriggerPair> triggers;
    std::vector<void*> broken;
    std::vector<RigidActor*> woken, slept;
};

// Asks for every report; word 2 bit 0x10 of either shape suppresses the pair.
uint32_t ReportingFilterShader(uint32_t attributes0, FilterData data0, uint32_t attributes1, FilterData data1, uint32_t& pairFlags,
    const void* constantBlock, uint32_t constantBlockSize);

class PhysicsLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Scene* MakeScene(const Vector3f& gravity = Vector3f(0, -9.81f, 0), FilterShader shader = ReportingFilterShader);
    // A null material selects the fixture's own one, here and in AddDynamic.
    RigidStatic* AddStatic(Scene& scene, const Geometry& geometry, const Vector3f& position, const Quaternionf& rotation = Quaternionf(),
        uint32_t shapeFlags = kShapeSimulation | kShapeSceneQuery, Material* material = nullptr);
    RigidDynamic* AddDynamic(Scene& scene, const Geometry& geometry, const Vector3f& position, float mass = 1.0f,
        uint32_t shapeFlags = kShapeSimulation | kShapeSceneQuery, Material* material = nullptr);
    void ReleaseActor(RigidActor* actor);
    static void Step(Scene& scene, int count = 1, float dt = 0.02f);
    static Shape* FirstShape(RigidActor& actor);

    LabelAllocator allocator;
    ErrorRecorder errors;
    EventRecorder events;
    Foundation* foundation = nullptr;
    Physics* physics = nullptr;
    Material* material = nullptr;
    Scene* scene = nullptr;
    std::vector<Scene*> scenes;
    // TearDown releases everything still listed here, so a test that ends an actor early must go
    // through ReleaseActor, or the actor would be released twice.
    std::vector<RigidActor*> actors;
};

}
