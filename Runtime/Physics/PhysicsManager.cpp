/*
 * Keeps the physics settings, hands them to the library's scene and first material, and answers
 * whether two layers or shapes ignore each other. Construction and Reset fill the fields through
 * SetDefaults, Transfer replaces them with stored values, and AwakeAfterLoad pushes gravity,
 * bounce threshold and default material on; writing the gravity field alone leaves the scene as it
 * was. Work on the library waits for IsPhysicsInitialized, so a manager can exist without a
 * running library. The manager is also the scene's event receiver, so construction, cleanup and
 * scene replacement must keep that callback in step with its lifetime.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/Library/Physics.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Physics/Reports/PhysicsReports.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
const uint32_t kAllLayersCollide = 0xFFFFFFFFu;
const int32_t kMaximumSolverIterations = 255;
// The last stored version that keeps the trigger switch under its old name.
const int32_t kVersionWithRaycastTriggerName = 1;

// Zero and negative counts become 1 and large ones 255: -5 gives 1, 300 gives 255, 7 stays 7.
int32_t ClampSolverIterations(int32_t count)
{
    return std::clamp(count, 1, kMaximumSolverIterations);
}
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_LayerCollisionMatrix(label)
    , m_ColliderTypeIndices(label)
    , m_ColliderTransformMessagesEnabled(true)
    , m_InterpolationEnabled(false)
    , m_Reports(NewWithLabel<PhysicsReportBook>(kMemPhysics))
{
    SetDefaults();
    PhysicsLib::Scene* scene = GetPhysicsScene();
    // Returning here leaves the collider type list empty and interpolation off, while the plain
    // settings already hold their defaults.
    if (!IsPhysicsInitialized() || scene == nullptr)
        return;
    ApplyDefaultMaterial();
    scene->setSimulationEventCallback(nullptr);
    scene->setSimulationEventCallback(this);
    // Gathers the runtime index of the collider types once, so that switching their transform
    // messages later is a walk over this list instead of a registry search.
    dynamic_array<const TypeRecord*> colliders(kMemTempAlloc);
    GetTypeRegistry().FindAllDerivedTypes(&TypeRecords::Collider, colliders, true);
    for (const TypeRecord* collider : colliders)
        m_ColliderTypeIndices.push_back(collider->runtimeTypeIndex);
    m_InterpolationEnabled = true;
}

PhysicsManager::~PhysicsManager()
{
    // The label has to match the one the constructor allocated the report book with.
    DeleteWithLabel(m_Reports, kMemPhysics);
}

const TypeRecord* PhysicsManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* PhysicsManager::GetStaticTypeRecord()
{
    return &TypeRecords::PhysicsManager;
}

void PhysicsManager::SetDefaults()
{
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_DefaultMaterial = PPtr<PhysicMaterial>();
    m_BounceThreshold = 2.0f;
    m_SleepThreshold = 0.005f;
    m_DefaultContactOffset = 0.01f;
    m_DefaultSolverIterations = 6;
    m_DefaultSolverVelocityIterations = 1;
    m_QueriesHitBackfaces = false;
    m_QueriesHitTriggers = true;
    m_EnableAdaptiveForce = false;
    m_EnablePCM = true;
    // resize_initialized fills only the words it adds, so without the clear an edited matrix would
    // survive a Reset.
    m_LayerCollisionMatrix.clear();
    m_LayerCollisionMatrix.resize_initialized(kPhysicsLayerCount, kAllLayersCollide);
}

void PhysicsManager::Reset()
{
    GlobalGameManager::Reset();
    // Trigger pairs are forgotten even when the library is down; the settings below are then left
    // untouched.
    ClearTriggerPairs();
    if (!IsPhysicsInitialized())
        return;
    // Must come before ApplyDefaultMaterial: it empties the material reference, which makes the
    // library's first material fall back to 0.6, 0.6 and 0. Gravity and bounce threshold change
    // only in the fields here and reach the scene with the next AwakeAfterLoad.
    SetDefaults();
    ApplyDefaultMaterial();
}

void PhysicsManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    PhysicsLib::Scene* scene = GetPhysicsScene();
    if (!IsPhysicsInitialized() || scene == nullptr)
        return;
    scene->setGravity(m_Gravity);
    scene->setBounceThresholdVelocity(m_BounceThreshold);
    // The first material is shared by the whole library, so a second manager that is not in the
    // slot must not overwrite it when it loads.
    if (GetPhysicsManagerPtr() == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::CleanupBeforeDestroy()
{
    m_InterpolationInfos.clear();
    for (IntrusiveList<RigidbodyRecord>& list : m_DepthLists)
        list.clear();
    m_DeferredWarnings.clear();
    PhysicsLib::Scene* scene = GetPhysicsScene();
    // The callback is cleared only if it still points here; another manager that has taken over
    // the scene keeps its events.
    if (scene != nullptr && scene->getSimulationEventCallback() == this)
        scene->setSimulationEventCallback(nullptr);
    GlobalGameManager::CleanupBeforeDestroy();
}

void PhysicsManager::onWake(PhysicsLib::RigidActor**, uint32_t)
{
}

void PhysicsManager::onSleep(PhysicsLib::RigidActor**, uint32_t)
{
}

void PhysicsManager::ApplyDefaultMaterial()
{
    PhysicMaterial* material = m_DefaultMaterial;
    // Stored before the library check, so IsDefaultMaterial answers from the last resolved
    // reference even when there is no library material to write to. A reference that resolves to
    // nothing is remembered as empty, not by its stored ID.
    m_ResolvedDefaultMaterial = PPtr<PhysicMaterial>(material);
    PhysicsLib::Material* first = GetDefaultPhysicsMaterial();
    if (first == nullptr)
        return;
    if (material != nullptr)
    {
        material->ApplyTo(first);
        return;
    }
    first->setDynamicFriction(0.6f);
    first->setStaticFriction(0.6f);
    first->setRestitution(0.0f);
}

bool PhysicsManager::IsDefaultMaterial(const PhysicMaterial& material) const
{
    // The test against 0 keeps an empty default from matching a material whose own ID is 0.
    return m_ResolvedDefaultMaterial.GetInstanceID() != 0 && m_ResolvedDefaultMaterial.GetInstanceID() == material.GetInstanceID();
}

bool PhysicsManager::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const
{
    // Both bounds guard the line below: layer1 indexes the matrix, and a shift of a 32-bit value
    // by 32 or more is undefined.
    if (layer1 < 0 || layer1 >= kPhysicsLayerCount || layer2 < 0 || layer2 >= kPhysicsLayerCount)
    {
        ErrorString(Format("layer numbers must be between 0 and %d", kPhysicsLayerCount - 1).c_str());
        return false;
    }
    // Only the word of layer1 is read, so argument order matters. With bit 5 of word 2 cleared,
    // (2, 5) is ignored while (5, 2) still collides, unless bit 2 of word 5 is cleared as well.
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

bool PhysicsManager::IsPairIgnored(const PhysicsLib::FilterData& data0, const PhysicsLib::FilterData& data1) const
{
    // A shape with both words zero names no collider, so the return has to come before
    // FromFilterData's result is dereferenced.
    if ((data0.word1 == 0 && data0.word3 == 0) || (data1.word1 == 0 && data1.word3 == 0))
        return false;
    return Collider::FromFilterData(data0)->IsIgnoring(*Collider::FromFilterData(data1));
}

void PostDeferredPhysicsWarning(DeferredPhysicsWarning& warning, const char* message, Object* context, bool isWarning)
{
    // Unlinking first allows a record that is still pending to be posted again: it is never in the
    // list twice and carries the newest message.
    warning.RemoveFromList();
    warning.message = message;
    warning.context = context;
    warning.isWarning = isWarning;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->AddDeferredWarning(warning);
}

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    // Written so that NaN is refused too: it would reach every new shape.
    if (IsPhysicsInitialized() && !(offset > 0.0f && std::isfinite(offset)))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    // With the library down this line is reached by any value, checked or not.
    m_DefaultContactOffset = offset;
}

void PhysicsManager::SetRigidbodyDepth(RigidbodyRecord& record, int32_t depth)
{
    const int32_t last = kRigidbodyDepthListCount - 1;
    // With 64 lists last is 63, so depth 62 is the deepest one accepted quietly; 63 and beyond log
    // the error and share list 63. Negative depths go to list 0.
    if (depth > last - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = last;
    }
    m_DepthLists[std::max(depth, 0)].push_front(record);
}

void PhysicsManager::SetMessageBitForClasses(const dynamic_array<uint32_t>& typeIndices, bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    for (uint32_t typeIndex : typeIndices)
        handler.SetMessageCallbackEnabled(typeIndex, EngineMessages::OnTransformChanged, enabled);
}

void PhysicsManager::SetColliderTransformMessagesEnabled(bool enabled)
{
    SetMessageBitForClasses(m_ColliderTypeIndices, enabled);
    m_ColliderTransformMessagesEnabled = enabled;
}

void PhysicsManager::RecreateSceneIfEmpty()
{
    PhysicsLib::Scene* scene = GetPhysicsScene();
    if (!IsPhysicsInitialized() || scene == nullptr)
        return;
    // Waits for a running step to finish, so that the actor count below is taken from a scene at
    // rest.
    scene->fetchResults(true);
    if (scene->getNbActors(PhysicsLib::kActorTypeStatic | PhysicsLib::kActorTypeDynamic) != 0)
        return;
    ClearTriggerPairs();
    ReleaseAllPhysicMaterials();
    // Detached before the release, so the old scene holds no pointer to this manager while it goes
    // away.
    scene->setSimulationEventCallback(nullptr);
    ReleasePhysicsScene();
    CreatePhysicsScene(m_EnableAdaptiveForce, m_EnablePCM);
    if (PhysicsLib::Scene* created = GetPhysicsScene())
        created->setSimulationEventCallback(this);
    AwakeAllPhysicMaterials();
    // The new scene starts without this manager's gravity and threshold, so they are pushed again.
    // The materials are awake by then, because this call also applies the default material.
    AwakeAfterLoad(kDefaultAwakeFromLoad);
}

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");
    if constexpr (TransferFunction::kIsReading)
    {
        // Values the library holds go through the rules of their setters.
        float sleepThreshold = m_SleepThreshold;
        // The locals start from the current values, so a field absent from the stored data passes
        // through the rules below and ends up unchanged.
        float contactOffset = m_DefaultContactOffset;
        int32_t iterations = m_DefaultSolverIterations;
        int32_t velocityIterations = m_DefaultSolverVelocityIterations;
        transfer.Transfer(sleepThreshold, "m_SleepThreshold");
        transfer.Transfer(contactOffset, "m_DefaultContactOffset");
        transfer.Transfer(iterations, "m_DefaultSolverIterations");
        transfer.Transfer(velocityIterations, "m_DefaultSolverVelocityIterations");
        // A refused offset, such as a stored NaN, logs the error and keeps the offset the manager
        // had before.
        SetDefaultContactOffset(contactOffset);
        if (IsPhysicsInitialized())
        {
            m_SleepThreshold = sleepThreshold;
            m_DefaultSolverIterations = ClampSolverIterations(iterations);
            m_DefaultSolverVelocityIterations = ClampSolverIterations(velocityIterations);
        }
    }
    else
    {
        // Order and names must stay the same as in the reading branch, since both describe one
        // layout.
        transfer.Transfer(m_SleepThreshold, "m_SleepThreshold");
        transfer.Transfer(m_DefaultContactOffset, "m_DefaultContactOffset");
        transfer.Transfer(m_DefaultSolverIterations, "m_DefaultSolverIterations");
        transfer.Transfer(m_DefaultSolverVelocityIterations, "m_DefaultSolverVelocityIterations");
    }
    transfer.Transfer(m_QueriesHitBackfaces, "m_QueriesHitBackfaces");
    if (transfer.IsOldVersion(kVersionWithRaycastTriggerName))
        transfer.Transfer(m_QueriesHitTriggers, "m_RaycastsHitTriggers");
    else
        transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    transfer.Transfer(m_EnablePCM, "m_EnablePCM");
    // The four switches take one byte each; the alignment keeps the matrix that follows on a
    // four-byte boundary.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    // The layer test reads word layer1 for every layer up to 31: a shorter
    // stored matrix lets the missing layers collide with everything.
    if constexpr (TransferFunction::kIsReading)
    {
        // Stored words are kept and only missing ones are added: three stored words leave 3 to 31
        // fully set. A longer matrix is left as it is.
        if (m_LayerCollisionMatrix.size() < static_cast<size_t>(kPhysicsLayerCount))
            m_LayerCollisionMatrix.resize_initialized(kPhysicsLayerCount, kAllLayersCollide);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

PhysicsManager* GetPhysicsManagerPtr()
{
    // The slot holds whatever object a loaded scene or a caller put there.
    Object* manager = GetGlobalManager(kPhysicsManagerSlot);
    // The class is checked before the cast because the slot is typed only as Object; a wrong class
    // gives null, just like an empty slot.
    return manager != nullptr && manager->IsDerivedFrom(&TypeRecords::PhysicsManager) ? static_cast<PhysicsManager*>(manager) : nullptr;
}

void RegisterPhysicsManagerClass()
{
    SetClassFactory(TypeRecords::PhysicsManager, &ObjectFactoryOf<PhysicsManager>, sizeof(PhysicsManager));
    // Ties the library's start and end to this class through its first and last hook; the middle
    // one stays empty.
    SetClassHooks(TypeRecords::PhysicsManager, &InitializePhysics, nullptr, &CleanupPhysics);
}
