// The fixed step: deferred warnings, one simulation step, the constraints
// of frozen axes and the write-back of the simulated poses, parents first.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/Library/Actors.h"
#include "Runtime/Physics/Library/Scene.h"
#include "Runtime/Physics/PhysicsLibraryServices.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsWorld.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
// Joins a part to a warning's text; the separator only between non-empty sides.
void AppendDeferredWarningText(core::string& text, const core::string& part, const char* separator)
{
    if (!text.empty() && !part.empty())
        text += separator;
    text += part;
}

const uint32_t kFrozenRotationBits = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;
}

// Holds the centre of mass on frozen position axes and removes the spin on frozen rotation axes.
// The actor must not be null. It has to run before the pose is written back, because the transform
// then still has the place to hold the body at.
void ApplyRigidbodyConstraints(RigidbodyRecord& body, const Transform& transform)
{
    PhysicsLib::RigidDynamic& actor = *body.actor;
    const PhysicsLib::Pose massFrame = actor.getCMassLocalPose();
    const PhysicsLib::Pose pose = actor.getGlobalPose();
    Vector3f transformPosition;
    Quaternionf transformRotation;
    transform.GetPositionAndRotation(transformPosition, transformRotation);

    // The same mass centre is worked out twice: where the simulation left it, and where the
    // transform's pose would put it. Frozen axes take the second value, free axes keep the first.
    Vector3f centreOfMass = PhysicsLib::TransformPoint(pose, massFrame.p);
    const Vector3f heldCentre = transformPosition + PhysicsLib::RotateVector(transformRotation, massFrame.p);
    Vector3f velocity = actor.getLinearVelocity();
    bool positionFrozen = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        // The shift walks the bits 0x02, 0x04 and 0x08 for X, Y and Z.
        if ((body.m_Constraints & (kFreezePositionX << axis)) == 0)
            continue;
        centreOfMass[axis] = heldCentre[axis];
        velocity[axis] = 0.0f;
        positionFrozen = true;
    }
    if (positionFrozen && !body.m_IsKinematic)
        actor.setLinearVelocity(velocity, false);

    if ((body.m_Constraints & kFrozenRotationBits) != 0)
    {
        // The inertia tensor is given along the axes of the mass frame, so the spin is turned into
        // that frame before its components are cleared. The frozen rotation axes are therefore
        // those of the mass frame, not the world's.
        const Quaternionf inertiaFrame = pose.q * massFrame.q;
        Vector3f angularVelocity = PhysicsLib::RotateVector(Conjugate(inertiaFrame), actor.getAngularVelocity());
        Vector3f inertia = actor.getMassSpaceInertiaTensor();
        bool changed = false;
        for (int axis = 0; axis < 3; ++axis)
        {
            // An axis whose inertia is already zero is passed over, so a later step does not set
            // the tensor again.
            if ((body.m_Constraints & (kFreezeRotationX << axis)) == 0 || !(inertia[axis] > 0.0f))
                continue;
            inertia[axis] = 0.0f;
            angularVelocity[axis] = 0.0f;
            changed = true;
        }
        if (changed)
        {
            actor.setMassSpaceInertiaTensor(inertia);
            if (!body.m_IsKinematic)
                actor.setAngularVelocity(PhysicsLib::RotateVector(inertiaFrame, angularVelocity), false);
        }
    }
    // The pose is rebuilt from the corrected mass centre by taking off the rotated offset. With
    // the centre held at y 5.25 and an upright offset of 0.25, the actor's origin lands at 5. The
    // simulated rotation is kept.
    actor.setGlobalPose(PhysicsLib::Pose{ pose.q, centreOfMass - PhysicsLib::RotateVector(pose.q, massFrame.p) }, false);
}

void PhysicsManager::LogDeferredWarnings()
{
    for (DeferredPhysicsWarning& warning : m_DeferredWarnings)
    {
        // The text grows on a copy, so the record keeps its own message.
        core::string text = warning.message;
        AppendDeferredWarningText(text, GetHierarchyPathText(warning.context), " ");
        // A mesh collider's warning also names its mesh (the player keeps no
        // asset paths, so the asset path text is empty).
        const Mesh* mesh = warning.context != nullptr && warning.context->IsDerivedFrom(&TypeRecords::MeshCollider)
            ? static_cast<const MeshCollider*>(warning.context)->GetSharedMesh()
            : nullptr;
        if (mesh != nullptr)
            AppendDeferredWarningText(text, Format("Mesh name \"%s\"", mesh->GetName()), " ");
        LogMessageOnce(text, warning.isWarning ? kLogModeWarning : kLogModeError, warning.context != nullptr ? warning.context->GetInstanceID() : 0);
    }
    // Emptying the list lets the same records be queued again for a later step.
    m_DeferredWarnings.clear();
}

void PhysicsManager::WriteBackBody(RigidbodyRecord& body)
{
    PhysicsLib::RigidDynamic* actor = body.actor;
    if (actor == nullptr || actor->isSleeping())
        return;
    Transform* transform = GetTransformOf(body.owner);
    if (transform == nullptr)
        return;
    // This comes before the test of the state bit, so a body whose transform is left alone still
    // has its frozen axes enforced. It also comes before the pose is read below, so the transform
    // receives the corrected one.
    if (body.m_Constraints != 0)
        ApplyRigidbodyConstraints(body, *transform);
    // Leaving here also skips the velocity message.
    if ((body.stateBits & kRigidbodyTransformHoldsPose) != 0)
        return;
    const PhysicsLib::Pose pose = actor->getGlobalPose();
    if (body.m_Interpolate == kRigidbodyInterpolateNone)
    {
        transform->SetPositionAndRotation(pose.p, pose.q);
    }
    else
    {
        transform->SetPositionAndRotationWithoutNotification(pose.p, pose.q);
        transform->SendTransformChanged(kPositionChanged | kRotationChanged);
    }
    GameObject* gameObject = body.owner->GetGameObject();
    const uint32_t velocityBit = 1u << EngineMessages::OnDidVelocityChange.messageIndex;
    // The mask is tested first, so the message is built only for objects with a component that
    // listens.
    if (gameObject != nullptr && (gameObject->GetSupportedMessages() & velocityBit) != 0)
    {
        Vector3f velocity = actor->getLinearVelocity();
        MessageData data = {};
        data.type = EngineMessages::OnDidVelocityChange.parameterType;
        // The pointer leads to a local, so a receiver must copy the velocity rather than keep the
        // address.
        data.value.pointerValue = &velocity;
        gameObject->SendComponentMessage(EngineMessages::OnDidVelocityChange, data);
    }
}

void PhysicsManager::StepSimulation()
{
    const TimeManager* time = GetTimeManager();
    // Runs ahead of the early returns, so warnings are logged even when there is no scene to step.
    LogDeferredWarnings();
    PhysicsLib::Scene* scene = GetPhysicsScene();
    if (!IsPhysicsInitialized() || scene == nullptr)
        return;
    // The poses must be recorded before simulate, since interpolation needs the start of the step.
    // The moved flag is cleared for each entry, also for bodies that do not interpolate.
    for (RigidbodyInterpolationInfo& info : m_InterpolationInfos)
    {
        info.movedThisFrame = 0;
        if (info.body == nullptr || info.body->actor == nullptr || info.body->m_Interpolate != kRigidbodyInterpolate)
            continue;
        const PhysicsLib::Pose pose = info.body->actor->getGlobalPose();
        info.position = pose.p;
        info.rotation = pose.q;
    }
    // Static colliders alone never move: no step, no write-back, no reports.
    if (time == nullptr || scene->getNbActors(PhysicsLib::kActorTypeDynamic) == 0)
        return;

    CompletionTask& completion = GetPhysicsCompletionTask();
    completion.Prepare(*scene);
    scene->simulate(time->GetFixedDeltaTime(), &completion);
    // The reference is given up only after simulate has received the task. The wait then precedes
    // fetchResults, so the loops below read finished poses.
    completion.removeReference();
    completion.WaitForCompletion(GetPhysicsJobDispatcher().GetJobQueue());
    scene->fetchResults(true);

    // The transforms are about to take poses that came from the actors, so colliders must not
    // answer them as if someone had moved the objects.
    SetColliderTransformMessagesEnabled(false);
    // Lists are walked from the shallowest depth. A child written before its parent would be
    // carried along by the parent's later move and lose its simulated pose.
    for (IntrusiveList<RigidbodyRecord>& list : m_DepthLists)
        for (RigidbodyRecord& body : list)
            WriteBackBody(body);
    SetColliderTransformMessagesEnabled(true);
    // Reports go out after the write-back, so whatever they call sees the new transforms and
    // collider messages switched on again.
    ProcessPhysicsReports();
    PurgeTriggerPairs();
}
