/*
 * Moves an observed object's values through a packer in either direction. SerializeObservedState
 * picks a helper by the object's type, and each helper makes the same Serialize calls in the same
 * order for reading and writing. That order is the layout: no names or tags go with the values, so
 * reordering or adding a call changes what the other peer must expect. The built-in component
 * helpers apply what they read only after the last Serialize; a script handles its values itself,
 * through a stream wrapped round the packer.
 */
#include "Runtime/Network/State/ObservedState.h"

#include <cstring>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Network/State/DeltaStatePacker.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Modules/AnimationStateNetworkProvider.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Engine/Networking/NetworkValueTypes.h"

namespace
{
// Also passed for velocities and scale, so a change here reaches more than positions.
const float kPositionDelta = 1e-5f;
const float kRotationDelta = 1e-4f;
const float kAnimationDelta = 0.01f;
// A state's network record: enabled, weight, time.
const size_t kAnimationRecordSize = 12;

void SerializeRigidbody(Tarvo::Component& body, DeltaStatePacker& packer)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // On a read the record starts from its defaults, not from the body's current state, and the
    // four calls below pass each field that is then applied.
    RigidbodyStateRecord state;
    if (!packer.IsReading())
        physics->GetRigidbodyState(body, state);
    packer.Serialize(state.position, kPositionDelta);
    packer.Serialize(state.rotation, kRotationDelta);
    packer.Serialize(state.velocity, kPositionDelta);
    packer.Serialize(state.angularVelocity, kPositionDelta);
    if (packer.IsReading())
        physics->SetRigidbodyState(body, state);
}

void SerializeTransform(Transform& transform, DeltaStatePacker& packer)
{
    // Fetched on a read too, so Serialize starts from the transform's current values.
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.Serialize(position, kPositionDelta);
    packer.Serialize(rotation, kRotationDelta);
    packer.Serialize(scale, kPositionDelta);
    // Set together, so the transform changes once.
    if (packer.IsReading())
        transform.SetLocalTRS(position, rotation, scale);
}

// The record buffer stands between provider and packer. Writing, the provider fills it and the
// loop packs it; reading, the loop fills it and the provider applies it once at the end.
void SerializeAnimation(Animation& animation, DeltaStatePacker& packer)
{
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    if (provider == nullptr)
        return;
    // The count comes from the local animation and is not sent, so both peers need the same number
    // of states for their value sequences to match.
    const int32_t count = provider->GetNetworkStateCount(animation);
    if (count <= 0)
        return;
    dynamic_array<uint8_t> records(kMemNetwork);
    // Zeroed because the loop loads each record before Serialize, and on a read nothing else has
    // filled it.
    records.resize_initialized(size_t(count) * kAnimationRecordSize, 0);
    if (!packer.IsReading())
        provider->WriteNetworkStates(animation, records.data(), records.size(), count);
    for (int32_t i = 0; i < count; ++i)
    {
        // Byte 0 is the enabled flag, bytes 4 to 7 the weight and bytes 8 to 11 the time; bytes 1
        // to 3 are left alone. State 2 starts at byte 24, so its weight is at byte 28.
        uint8_t* record = records.data() + size_t(i) * kAnimationRecordSize;
        bool enabled = record[0] != 0;
        float weight = 0, time = 0;
        // Copied bytewise, since a byte buffer may not be read through a float pointer.
        std::memcpy(&weight, record + 4, 4);
        std::memcpy(&time, record + 8, 4);
        packer.Serialize(enabled);
        packer.Serialize(weight, kAnimationDelta);
        packer.Serialize(time, kAnimationDelta);
        // Stored back in both directions, but it is the read that depends on it: ReadNetworkStates
        // sees only the buffer.
        record[0] = enabled ? 1 : 0;
        std::memcpy(record + 4, &weight, 4);
        std::memcpy(record + 8, &time, 4);
    }
    if (packer.IsReading())
        provider->ReadNetworkStates(animation, records.data(), records.size(), count);
}
// The behaviour's OnSerializeNetworkView with a stream that holds the
// packer for the call only; an exception is logged.
void SerializeScript(MonoBehaviour& behaviour, DeltaStatePacker& packer, const TarvoEngine::NetworkMessageInfo& info)
{
    const GameObject* gameObject = behaviour.GetGameObject();
    const MonoScriptCache* cache = behaviour.GetScriptCache();
    const ScriptingMethod method = cache != nullptr ? cache->GetMethod(kSerializeNetworkViewSlot) : ScriptingMethod();
    // Any of these leaves the packer untouched: no game object, an inactive one, no script
    // instance, or a script without the method.
    if (gameObject == nullptr || !gameObject->IsActive() || behaviour.GetInstance() == nullptr || method.IsNull())
        return;
    Ref<TarvoEngine::BitStream> stream = New<TarvoEngine::BitStream>();
    stream->m_Ptr = reinterpret_cast<intptr_t>(&packer);
    // A local copy, because AddStruct gets its address; it has to outlive Invoke.
    TarvoEngine::NetworkMessageInfo argument = info;
    ScriptInvocation invocation(behaviour.GetInstance(), method.method);
    invocation.contextInstanceID = behaviour.GetInstanceID();
    // The stream goes first, so that clamping to one argument drops the info and keeps the stream.
    invocation.AddObject(ToScriptingObject(stream.operator->()));
    invocation.AddStruct(&argument);
    // The method may take the stream alone.
    invocation.ClampArgumentCount();
    invocation.Invoke();
    // The script may have kept a reference to the stream, and the packer belongs to the caller, so
    // the address must not stay behind.
    stream->m_Ptr = 0;
}
} // namespace

bool SerializeObservedState(Object& observed, DeltaStatePacker& packer, const TarvoEngine::NetworkMessageInfo& info)
{
    if (observed.IsDerivedFrom(&TypeRecords::Rigidbody))
        SerializeRigidbody(static_cast<Tarvo::Component&>(observed), packer);
    else if (observed.IsDerivedFrom(&TypeRecords::Transform))
        SerializeTransform(static_cast<Transform&>(observed), packer);
    else if (observed.IsDerivedFrom(&TypeRecords::Animation))
        // The provider names the class, which the network layer only sees
        // declared; its objects start with their Object base.
        SerializeAnimation(reinterpret_cast<Animation&>(observed), packer);
    else if (observed.IsDerivedFrom(&TypeRecords::MonoBehaviour))
        SerializeScript(static_cast<MonoBehaviour&>(observed), packer, info);
    else
        return false;
    // True means the type is covered, not that values moved: an inactive script or an absent
    // module also ends here.
    return true;
}
