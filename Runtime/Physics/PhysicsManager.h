#pragma once
// PhysicsManager (class ID 55, global manager slot 9): the physics settings
// and the bookkeeping of the one physics scene. It decides which pairs of
// shapes may touch, runs a simulation step in every fixed step, writes the
// simulated poses back to the transforms parents first, and smooths or
// extrapolates interpolated bodies between fixed steps. Bodies and colliders
// link their records into it. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class Collider;
class PhysicMaterial;
class Rigidbody;
class Transform;
struct MessageIdentifier;
struct PhysicsReportBook;

enum : int32_t
{
    kPhysicsManagerSlot = 9,
    // Layers 0..31, one matrix word each.
    kPhysicsLayerCount = 32,
    kRigidbodyDepthListCount = 64
};

class PhysicsManager : public GlobalGameManager, public PhysicsLib::SimulationEventCallback
{
public:
    // The defaults; while the library runs also the default material's
    // values, the scene's event callback, the collider classes and the
    // interpolation switch.
    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // While the library runs: every default, the default material cleared
    // and applied.
    void Reset() override;
    // While the library runs: scene gravity and bounce threshold, then the
    // default material when this is the registered manager.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Unlinks every record and leaves the scene's event callback.
    void CleanupBeforeDestroy() override;

    // Version 3; version 1 keeps the trigger switch as
    // "m_RaycastsHitTriggers". Values that live in the library go through
    // the setters when read.
    DECLARE_OBJECT_SERIALIZE()

    // The scene's reports, recorded during the step's fetch for
    // ProcessPhysicsReports. Wake and sleep need nothing.
    void onConstraintBreak(PhysicsLib::ConstraintInfo* constraints, uint32_t count) override;
    void onWake(PhysicsLib::RigidActor** actors, uint32_t count) override;
    void onSleep(PhysicsLib::RigidActor** actors, uint32_t count) override;
    void onContact(const PhysicsLib::ContactPairHeader& header, const PhysicsLib::ContactPair* pairs, uint32_t count) override;
    void onTrigger(PhysicsLib::TriggerPair* pairs, uint32_t count) override;

    // The library's first material takes the default material's values, or
    // 0.6, 0.6, 0 without one.
    void ApplyDefaultMaterial();
    // The default material as ApplyDefaultMaterial last resolved it.
    bool IsDefaultMaterial(const PhysicMaterial& material) const;

    // True when bit layer2 of word layer1 is clear; layers outside 0..31
    // are an error and collide.
    bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const;
    // Whether the first shape's collider ignores the second's; false while
    // no shape names its collider (words 1 and 3).
    bool IsPairIgnored(const PhysicsLib::FilterData& data0, const PhysicsLib::FilterData& data1) const;

    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // While the library runs, a value that is not a finite number above 0
    // is an error and changes nothing.
    void SetDefaultContactOffset(float offset);

    // Moves a body's record into the list of its hierarchy depth; deeper
    // than 62 is an error and uses the last list.
    void SetRigidbodyDepth(RigidbodyRecord& record, int32_t depth);
    // Links a body's interpolation record, or a deferred warning, into its
    // list; the owner unlinks it.
    void AddInterpolationInfo(RigidbodyInterpolationInfo& info) { m_InterpolationInfos.push_front(info); }
    void AddDeferredWarning(DeferredPhysicsWarning& warning) { m_DeferredWarnings.push_front(warning); }

    // Turns the collider classes' transform-changed message on or off.
    void SetColliderTransformMessagesEnabled(bool enabled);
    bool GetColliderTransformMessagesEnabled() const { return m_ColliderTransformMessagesEnabled; }
    bool IsInterpolationEnabled() const { return m_InterpolationEnabled; }

    // The three player-loop steps: one simulation step with write-back;
    // before the fixed steps, the simulated poses of interpolated bodies;
    // after them, the interpolated or extrapolated poses.
    void StepSimulation();
    void ResetInterpolatedTransforms();
    void UpdateInterpolation();

    // After a level's objects are gone: a scene without actors is replaced
    // by one with the loaded scene flags (and the trigger pairs forgotten).
    void RecreateSceneIfEmpty();

    // After a step's write-back: trigger messages, stay messages, collision
    // messages and broken joints, with immediate destruction refused while
    // messages go out.
    void ProcessPhysicsReports();
    // Erases the trigger pairs marked removed during the step.
    void PurgeTriggerPairs();
    // Copies the live pairs of the collider (or of the colliders on the
    // body) into the stay map: its GameObject now handles the stay message.
    void RefreshTriggerStayForCollider(const Collider& collider);
    void RefreshTriggerStayForRigidbody(const Rigidbody& body);
    // Ends the live pairs of the collider (or of the colliders on the body)
    // without an exit message.
    void RemoveTriggerPairsOfCollider(const Collider& collider);
    void RemoveTriggerPairsOfRigidbody(const Rigidbody& body);
    // To the trigger's GameObject, the other collider's body (or collider),
    // the other collider's own GameObject when it is a trigger on another
    // GameObject than its body, and the trigger's body's GameObject.
    void SendTriggerMessage(Collider& trigger, Collider& other, const MessageIdentifier& message);
    const PhysicsReportBook& GetReportBook() const { return *m_Reports; }

    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    float m_BounceThreshold;
    float m_SleepThreshold;
    int32_t m_DefaultSolverIterations;
    int32_t m_DefaultSolverVelocityIterations;
    bool m_QueriesHitBackfaces;
    bool m_QueriesHitTriggers;
    bool m_EnableAdaptiveForce;
    bool m_EnablePCM;
    // Always 32 words once loaded: bit j of word i set, layer i collides
    // with layer j.
    dynamic_array<uint32_t> m_LayerCollisionMatrix;

private:
    void SetDefaults();
    void SetMessageBitForClasses(const dynamic_array<uint32_t>& typeIndices, bool enabled);
    void LogDeferredWarnings();
    // The write-back of one awake body after a step.
    void WriteBackBody(RigidbodyRecord& body);
    void ProcessTriggerEvents();
    void SendTriggerStayMessages();
    void SendCollisionMessages();
    void BreakJoints();
    void ClearTriggerPairs();

    float m_DefaultContactOffset;
    PPtr<PhysicMaterial> m_ResolvedDefaultMaterial;
    dynamic_array<uint32_t> m_ColliderTypeIndices;
    bool m_ColliderTransformMessagesEnabled;
    bool m_InterpolationEnabled;
    IntrusiveList<RigidbodyInterpolationInfo> m_InterpolationInfos;
    IntrusiveList<RigidbodyRecord> m_DepthLists[kRigidbodyDepthListCount];
    IntrusiveList<DeferredPhysicsWarning> m_DeferredWarnings;
    PhysicsReportBook* m_Reports;
};

// For a body with frozen axes: the centre of mass is held on the frozen
// position axes at the transform's value (the velocity on them zeroed), and
// frozen rotation axes lose their inertia and their angular velocity.
void ApplyRigidbodyConstraints(RigidbodyRecord& body, const Transform& transform);

// Unlinks the record, fills it and links it at the front of the manager's
// pending warnings, logged by the next fixed step; without a manager the
// record stays unlinked.
void PostDeferredPhysicsWarning(DeferredPhysicsWarning& warning, const char* message, Object* context, bool isWarning);

// The manager of slot 9; null before the global managers are loaded.
PhysicsManager* GetPhysicsManagerPtr();

void RegisterPhysicsManagerClass();
