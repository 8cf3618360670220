/*
 * Ages, colours and moves an emitter's particles in place. UpdateAnimator is the entry: an empty
 * array can lead to the delayed destruction of the game object, a stopped simulation leaves the
 * particles as they are, and otherwise Simulate advances them and gathers new bounds in the
 * emitter's info. m_Autodestruct moves from armed to had-particles on the first update that finds
 * particles, and ShouldAutodestruct reads it for this class and for the emitter. Colours are
 * blended as packed 32-bit words.
 */
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRandom.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

namespace
{
    // The colour key position stays below 4 so that key 4 − k + 1 exists.
    constexpr float kLastKeyPosition = 3.99999f;


    // Red goes into the lowest byte by shifts, whatever the byte order in memory; Unpack must keep
    // the same order.
    uint32_t Pack(const ColorRGBA32& c)
    {
        return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
    }

    ColorRGBA32 Unpack(uint32_t v)
    {
        return ColorRGBA32(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }
}

// Blends two channels at a time, each with eight spare bits above it to take the product. From 60
// to 200 with weight 255, a channel becomes 60 + (255 × 140 >> 8) = 199.
uint32_t LerpPackedColor(uint32_t a, uint32_t b, uint32_t w)
{
    // A falling channel makes the difference wrap below zero; the sum wraps back modulo 2^32 and
    // the mask drops what spilled into the neighbouring bits.
    const uint32_t low = ((a & 0x00FF00FFu) + ((w * ((b & 0x00FF00FFu) - (a & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
    // The difference is taken eight bits lower, so multiplying by the weight lifts it back into
    // place and no final shift is needed.
    const uint32_t high = ((a & 0xFF00FF00u) + w * (((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8))) & 0xFF00FF00u;
    return low | high;
}

uint8_t ColorChannelToByte(float channel)
{
    // The clamp must come before the cast, as converting a float outside the byte's range is
    // undefined. 0.5 gives 128 and 1.0 gives 255.
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

ColorRGBA32 ColorToBytes(const ColorRGBAf& color)
{
    return ColorRGBA32(ColorChannelToByte(color.r), ColorChannelToByte(color.g), ColorChannelToByte(color.b), ColorChannelToByte(color.a));
}

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_Autodestruct(kAutodestructOff)
{
}

ParticleAnimator::~ParticleAnimator() = default;

const TypeRecord* ParticleAnimator::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* ParticleAnimator::GetStaticTypeRecord() { return &TypeRecords::ParticleAnimator; }

void ParticleAnimator::InitializeClass()
{
    ReseedLegacyParticleRandomOnSceneLoad(kLegacyAnimatorRandom, true);
}

void ParticleAnimator::CleanupClass()
{
    ReseedLegacyParticleRandomOnSceneLoad(kLegacyAnimatorRandom, false);
}

void ParticleAnimator::Reset()
{
    Component::Reset();
    m_DoesAnimateColor = true;
    // Key 0 is the colour at birth and key 4 the one at death, so by default a particle fades in
    // until half its life and out again.
    const uint8_t alphas[kColorKeyCount] = { 10, 180, 255, 180, 10 };
    for (int i = 0; i < kColorKeyCount; ++i)
        colorAnimation[i] = ColorRGBA32(255, 255, 255, alphas[i]);
    worldRotationAxis = localRotationAxis = rndForce = force = Vector3f();
    sizeGrow = 0.0f;
    damping = 1.0f;
    stopSimulation = false;
    m_Autodestruct = kAutodestructOff;
}

void ParticleAnimator::GetColorAnimation(ColorRGBAf* colors) const
{
    for (int i = 0; i < kColorKeyCount; ++i)
    {
        const ColorRGBA32& c = colorAnimation[i];
        colors[i] = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}

void ParticleAnimator::SetColorAnimation(const ColorRGBAf* colors)
{
    for (int i = 0; i < kColorKeyCount; ++i)
        colorAnimation[i] = ColorToBytes(colors[i]);
}

bool ParticleAnimator::ShouldAutodestruct(const ParticleEmitterInfo& info) const
{
    if (m_Autodestruct == kAutodestructOff || !IsGameWorldRunning())
        return false;
    // hasEmitted keeps an emitter that has not started yet from counting as finished.
    return m_Autodestruct == kAutodestructArmedHadParticles || (info.hasEmitted && !info.emit);
}

void ParticleAnimator::UpdateAnimator(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt)
{
    if (particles.empty())
    {
        // Destroyed at the delayed calls' next run.
        if (ShouldAutodestruct(info) && GetGameObject() != nullptr)
            DestroyObjectDelayed(GetGameObject(), -100.0f);
        return;
    }
    // Comes before the stopSimulation check, so a stopped animator also records that particles
    // existed. The off state is left alone.
    if (m_Autodestruct == kAutodestructArmed)
        m_Autodestruct = kAutodestructArmedHadParticles;
    if (stopSimulation)
        return;
    // Simulate only extends the bounds, so without this reset they would keep the places that
    // particles have left.
    info.ResetBounds();
    Simulate(particles, info, dt);
    // An upper limit for the size over a whole life: maxSize 0.1, growth 1 and maxEnergy 3 give
    // 0.1 × 2^3 = 0.8. With negative growth the birth size is the largest.
    info.maxParticleSize = sizeGrow < 0.0f ? info.maxSize : info.maxSize * std::pow(1.0f + sizeGrow, info.maxEnergy);
}

void ParticleAnimator::Simulate(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt)
{
    Vector3f axis;
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
    // Both axes are brought into the space the particles live in: the local one is turned to world
    // space, or the world one to local space.
    if (info.worldSpace)
        axis = worldRotationAxis + (transform != nullptr ? transform->TransformDirection(localRotationAxis) : localRotationAxis);
    else
        axis = localRotationAxis + (transform != nullptr ? transform->InverseTransformDirection(worldRotationAxis) : worldRotationAxis);
    // Damping and growth are factors per second, so the power makes them independent of the frame
    // rate: damping 0.25 over two steps of 0.5 s gives 0.5 × 0.5 = 0.25.
    const float d = std::pow(damping, dt);
    const float g = std::pow(1.0f + sizeGrow, dt);
    Rand& random = GetLegacyParticleRandom(kLegacyAnimatorRandom);
    const Vector3f forceStep = force * dt;
    const Vector3f randomStep = rndForce * dt;
    size_t i = 0;
    // The index advances only past survivors, and the size is read afresh each time because
    // removal shrinks the array.
    while (i < particles.size())
    {
        LegacyParticle& p = particles[i];
        p.energy -= dt;
        // If the dead particle is itself the last one, it is copied onto itself and the shorter
        // size ends the loop.
        if (p.energy <= 0.0f)
        {
            // The last particle moves in and is processed in this slot.
            p = particles.back();
            particles.resize_uninitialized(particles.size() - 1);
            continue;
        }
        if (m_DoesAnimateColor)
        {
            // Position 4 is birth and 0 is death. Energy above the start value, or a start energy
            // of 0, would give 4 or more, so the cap keeps k at 3 and the index 3 − k valid. With
            // 1.25 left of 2, x is 2.5, k is 2 and w is 128: halfway from key 2 to key 1.
            const float x = std::min(p.energy * 4.0f / p.startEnergy, kLastKeyPosition);
            const int k = static_cast<int>(std::floor(x));
            const uint32_t w = static_cast<uint32_t>(std::floor((x - static_cast<float>(k)) * 255.0f + 0.5f));
            p.color = Unpack(LerpPackedColor(Pack(colorAnimation[4 - k]), Pack(colorAnimation[3 - k]), w));
        }
        // Each survivor takes three draws even when rndForce is zero, while a removed particle
        // takes none.
        const float rx = LegacyRandom01(random);
        const float ry = LegacyRandom01(random);
        const float rz = LegacyRandom01(random);
        // 1 − 2r turns the draw into a factor between −1 and 1, so the random force can push
        // either way.
        p.velocity.x = d * p.velocity.x + forceStep.x + randomStep.x * (1.0f - 2.0f * rx);
        p.velocity.y = d * p.velocity.y + forceStep.y + randomStep.y * (1.0f - 2.0f * ry);
        p.velocity.z = d * p.velocity.z + forceStep.z + randomStep.z * (1.0f - 2.0f * rz);
        // Needs all three new components, so it follows them; the position below then uses the
        // turned velocity.
        p.velocity = p.velocity + Cross(axis, p.velocity) * dt;
        p.position = p.position + p.velocity * dt;
        p.size *= g;
        info.Encapsulate(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}

template<class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    const char* const names[kColorKeyCount] = { "colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]", "colorAnimation[3]", "colorAnimation[4]" };
    for (int i = 0; i < kColorKeyCount; ++i)
        transfer.Transfer(colorAnimation[i], names[i]);
    transfer.Transfer(worldRotationAxis, "worldRotationAxis");
    transfer.Transfer(localRotationAxis, "localRotationAxis");
    transfer.Transfer(sizeGrow, "sizeGrow");
    transfer.Transfer(rndForce, "rndForce");
    transfer.Transfer(force, "force");
    transfer.Transfer(damping, "damping");
    // Runs on writing too, so a damping of 2 from SetDamping becomes 1 in the live object at the
    // next transfer.
    damping = std::clamp(damping, 0.0f, 1.0f);
    transfer.Transfer(stopSimulation, "stopSimulation");
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    // The file holds only on or off. Reading "on" into an animator that is already armed keeps its
    // state, so the record that particles existed is not lost.
    if constexpr (TransferFunction::kIsReading)
    {
        if (!autodestruct)
            m_Autodestruct = kAutodestructOff;
        else if (m_Autodestruct == kAutodestructOff)
            m_Autodestruct = kAutodestructArmed;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

void RegisterParticleAnimatorClass()
{
    SetClassFactory(TypeRecords::ParticleAnimator, &ObjectFactoryOf<ParticleAnimator>, sizeof(ParticleAnimator));
    SetClassHooks(TypeRecords::ParticleAnimator, &ParticleAnimator::InitializeClass, nullptr, &ParticleAnimator::CleanupClass);
}
