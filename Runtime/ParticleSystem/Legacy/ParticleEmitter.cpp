/*
 * Creates particles and drives their update each frame. UpdateParticles publishes the settings in
 * m_Info, emits, runs the animator on the same array and then tells the renderer that the bounds
 * changed. Emit decides how many particles are due, and EmitCount makes room for them, works out
 * their common base velocity and hands them to InitNewParticles; EmitParticle adds a single
 * explicit particle outside that path. Emitters join a shared list while active, and calls that
 * change their state bring the membership up to date.
 */
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRandom.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
    // The largest float below 1: a continuous emitter's capacity rounds up.
    constexpr float kJustBelowOne = 0.99999994f;


    float ToRadians(float degrees) { return degrees * (3.14159265358979f / 180.0f); }
}

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_FrameDeltaTime(0.0f)
    , m_Particles(kMemParticles)
    , m_Info()
    , m_EmissionRemainder(0.0f)
    , m_FirstEmission(true)
    , m_ListNode(this)
{
}

ParticleEmitter::~ParticleEmitter() = default;

const TypeRecord* ParticleEmitter::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* ParticleEmitter::GetStaticTypeRecord() { return &TypeRecords::ParticleEmitter; }

// The function-local static is built on first use, so the list exists whichever caller comes
// first.
ParticleEmitterList& ParticleEmitter::GetEmitterList()
{
    static ParticleEmitterList s_List;
    return s_List;
}

void ParticleEmitter::InitializeClass()
{
    ReseedLegacyParticleRandomOnSceneLoad(kLegacyEmissionRandom, true);
}

void ParticleEmitter::CleanupClass()
{
    ReseedLegacyParticleRandomOnSceneLoad(kLegacyEmissionRandom, false);
}

void ParticleEmitter::Reset()
{
    Component::Reset();
    m_Enabled = true;
    m_Emit = true;
    minSize = maxSize = 0.1f;
    minEnergy = maxEnergy = 3.0f;
    minEmission = maxEmission = 50.0f;
    worldVelocity = localVelocity = rndVelocity = tangentVelocity = Vector3f();
    emitterVelocityScale = 0.05f;
    angularVelocity = rndAngularVelocity = 0.0f;
    rndRotation = false;
    m_UseWorldSpace = true;
    m_OneShot = false;
}

void ParticleEmitter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    const bool active = IsActive();
    // Equal current and previous positions mean that no movement is inherited from before the
    // emitter woke.
    if (active)
        ResetEmitterPositions();
    // A one-shot emitter bursts only into an empty array, so clearing it lets the burst start
    // again.
    if (m_OneShot)
        ClearParticles();
    UpdateListMembership(active);
}

void ParticleEmitter::Deactivate(DeactivateMode mode)
{
    Component::Deactivate(mode);
    // The next activation has to emit again before a stop in emission can count as the end of the
    // effect.
    m_Info.hasEmitted = false;
    UpdateListMembership(false);
}

void ParticleEmitter::UpdateListMembership(bool active)
{
    // Makes repeated calls harmless: a node is not inserted twice or removed when it is in no
    // list.
    if (active == m_ListNode.IsInList())
        return;
    if (active)
        GetEmitterList().push_front(m_ListNode);
    else
        m_ListNode.RemoveFromList();
}

void ParticleEmitter::ResetEmitterPositions()
{
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
    // In local space the emitter is its own origin, so its movement is always zero.
    m_EmitterPosition = m_UseWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f();
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateListMembership(IsActive());
    // The positions are not followed while emission is off. Without this, 10 units moved meanwhile
    // would count as one frame's movement: 600 units a second at 60 frames, of which a scale of
    // 0.05 passes on 30.
    if (emit)
        ResetEmitterPositions();
}

void ParticleEmitter::EmitParticle(const InternalEmitParticleArguments& arguments)
{
    // At the limit the request is dropped silently; existing particles are not replaced.
    if (m_Particles.size() >= kMaxLegacyParticles)
        return;
    LegacyParticle particle;
    particle.position = arguments.pos;
    particle.velocity = arguments.velocity;
    particle.size = arguments.size;
    // The energy starts at exactly the requested life, so the next animator update already takes
    // its share.
    particle.energy = particle.startEnergy = arguments.energy;
    particle.color = ColorToBytes(arguments.color);
    particle.rotation = ToRadians(arguments.rotation);
    particle.angularVelocity = ToRadians(arguments.angularVelocity);
    m_Particles.push_back(particle);
    m_Info.Encapsulate(particle.position);
    UpdateListMembership(IsActive());
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    UpdateListMembership(IsActive());
}

void ParticleEmitter::UpdateParticles(float dt)
{
    GameObject* gameObject = GetGameObject();
    // This return comes before the animator too, so the particles of a disabled emitter freeze
    // instead of dying out.
    if (gameObject == nullptr || !gameObject->IsActive() || !m_Enabled)
        return;
    // The info must be filled before the animator runs, since it reads these values. Without an
    // animator maxParticleSize simply stays at maxSize.
    m_Info.maxSize = m_Info.maxParticleSize = maxSize;
    m_Info.maxEnergy = std::clamp(maxEnergy, 0.0f, kLegacyMaxEnergy);
    m_Info.worldSpace = m_UseWorldSpace;
    m_Info.emit = m_Emit;
    // Stays true after emission stops, which is how the animator tells a finished emitter from one
    // that never began.
    if (m_Emit)
        m_Info.hasEmitted = true;
    ParticleAnimator* animator = static_cast<ParticleAnimator*>(gameObject->FindComponentOfType(&TypeRecords::ParticleAnimator));
    // A one-shot emitter would otherwise refill its empty array in the very frame in which the
    // animator is to queue its destruction.
    if (m_Emit && !(animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_Info)))
        Emit(dt);
    // Follows emission, so new particles are aged and moved in the frame of their birth.
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, dt);
    if (ParticleRenderer* renderer = static_cast<ParticleRenderer*>(gameObject->FindComponentOfType(&TypeRecords::ParticleRenderer)))
        renderer->BoundsChanged();
}

void ParticleEmitter::Emit(float dt)
{
    size_t capacity;
    // A one-shot needs room for one burst, a continuous emitter for rate × life: 50 a second
    // living 3 s need about 150. Rounding up still gives 0.5 particles one slot: 0.5 + 0.99999994
    // is floored to 1.
    if (m_OneShot)
        capacity = static_cast<size_t>(std::lround(std::min(maxEmission, static_cast<float>(kMaxLegacyParticles))));
    else
        capacity = static_cast<size_t>(std::floor(std::min(maxEmission * maxEnergy, static_cast<float>(kMaxLegacyParticles)) + kJustBelowOne));
    capacity = std::min<size_t>(capacity, kMaxLegacyParticles);
    if (m_Particles.capacity() < capacity)
        m_Particles.reserve(capacity);

    // One draw is taken at every call, even when a one-shot then emits nothing. It weights the
    // minimum, so r = 0 gives maxEmission.
    const float r = LegacyRandom01(GetLegacyParticleRandom(kLegacyEmissionRandom));
    const float rate = std::min(minEmission * r + maxEmission * (1.0f - r), static_cast<float>(capacity));
    size_t count;
    // For a one-shot the rate is the size of the burst, rounded to the nearest whole, and dt plays
    // no part.
    if (m_OneShot)
        count = m_Particles.empty() ? static_cast<size_t>(std::max(std::floor(rate + 0.5f), 0.0f)) : 0;
    else
    {
        // The fraction waits for the next frame: 45 a second at 1/60 s gives 0.75, so none now;
        // then 1.5, so one, with 0.5 carried on.
        const float accumulated = rate * dt + m_EmissionRemainder;
        const float whole = std::max(std::floor(accumulated), 0.0f);
        count = static_cast<size_t>(whole);
        m_EmissionRemainder = accumulated - whole;
    }
    // Keeps new particles within the slots already reserved. Those cut off here are lost, as the
    // remainder holds only the fraction.
    count = std::min(count, m_Particles.capacity() - m_Particles.size());

    Transform* transform = GetGameObject()->FindTransform();
    if (m_UseWorldSpace && transform != nullptr)
    {
        // The old position must be saved before it is overwritten; the difference is this frame's
        // movement.
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = transform->GetPosition();
    }
    else
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f();
    m_FrameDeltaTime = dt;
    // For a frame of almost no length the factor 1 avoids a division by zero or a huge inherited
    // velocity.
    if (count > 0)
        EmitCount(count, dt <= 1e-5f ? 1.0f : 1.0f / dt);
}

void ParticleEmitter::EmitCount(size_t count, float invDeltaTime)
{
    // Overrides the positions set by Emit, so the first particles inherit no movement from a place
    // the emitter never emitted from.
    if (m_FirstEmission)
    {
        ResetEmitterPositions();
        m_FirstEmission = false;
    }
    const size_t existing = m_Particles.size();
    const size_t total = std::min<size_t>(existing + count, kMaxLegacyParticles);
    if (total == existing)
        return;
    m_Particles.resize_uninitialized(total, true);
    // If the array did not reach the wanted size, there are no new slots to fill.
    if (m_Particles.size() != total)
        return;
    Transform* transform = GetGameObject()->FindTransform();
    Matrix3x3f rotation;
    rotation.SetIdentity();
    Vector3f base;
    if (m_UseWorldSpace)
    {
        if (transform != nullptr)
            QuaternionToMatrix(transform->GetRotation(), rotation);
        // Movement over time is the emitter's own velocity, of which a share is passed on: 0.1
        // units in 1/60 s is 6 a second, and a scale of 0.05 adds 0.3.
        base = rotation.MultiplyVector3(localVelocity) + worldVelocity
            + (m_EmitterPosition - m_PreviousEmitterPosition) * invDeltaTime * emitterVelocityScale;
    }
    else
        base = localVelocity + (transform != nullptr ? transform->InverseTransformDirection(worldVelocity) : worldVelocity);
    // existing is the index of the first new slot; the particles before it keep their values.
    InitNewParticles(m_Particles, base, rotation, existing);
}

template<class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_Emit, "m_Emit");
    transfer.Align();
    transfer.Transfer(minSize, "minSize");
    transfer.Transfer(maxSize, "maxSize");
    transfer.Transfer(minEnergy, "minEnergy");
    transfer.Transfer(maxEnergy, "maxEnergy");
    transfer.Transfer(minEmission, "minEmission");
    transfer.Transfer(maxEmission, "maxEmission");
    transfer.Transfer(worldVelocity, "worldVelocity");
    transfer.Transfer(localVelocity, "localVelocity");
    transfer.Transfer(rndVelocity, "rndVelocity");
    transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(tangentVelocity, "tangentVelocity");
    transfer.Transfer(angularVelocity, "angularVelocity");
    transfer.Transfer(rndAngularVelocity, "rndAngularVelocity");
    transfer.Transfer(rndRotation, "rndRotation");
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
    if constexpr (TransferFunction::kIsReading)
    {
        // Older data holds the scale 40 times larger: a stored 2 becomes 0.05, the value that
        // Reset gives.
        if (transfer.IsVersionSmallerOrEqual(1))
            emitterVelocityScale /= 40.0f;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

void RegisterParticleEmitterClass()
{
    SetClassHooks(TypeRecords::ParticleEmitter, &ParticleEmitter::InitializeClass, nullptr, &ParticleEmitter::CleanupClass);
}
