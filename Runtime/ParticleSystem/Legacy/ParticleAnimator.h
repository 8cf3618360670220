#pragma once
// ParticleAnimator (class ID 12): ages and moves the particles of the
// legacy emitter on its game object. The emitter's update calls it once a
// frame, after emission; it removes dead particles, fades their colour
// through five keys, applies damping, forces and a rotation about an axis,
// grows their size, keeps the bounds, and can destroy its game object once
// the effect is over.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

enum { kColorKeyCount = 5 };

// The autodestruct states.
enum LegacyAutodestruct : int32_t
{
    kAutodestructOff = 0,
    kAutodestructArmed = 1,
    kAutodestructArmedHadParticles = 2
};

class ParticleAnimator : public Tarvo::Component
{
public:
    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleAnimator() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    void Reset() override;
    // damping is clamped to [0, 1] by every kind.
    DECLARE_OBJECT_SERIALIZE()

    void UpdateAnimator(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt);
    // The state is armed, the game world runs, and either particles existed
    // or emission was on and is off now.
    bool ShouldAutodestruct(const ParticleEmitterInfo& info) const;

    void SetSizeGrow(float grow) { sizeGrow = grow; }
    void SetForce(const Vector3f& value) { force = value; }
    // Stored without clamping.
    void SetDamping(float value) { damping = value; }
    void SetAutodestruct(bool value) { m_Autodestruct = value ? kAutodestructArmed : kAutodestructOff; }
    int32_t GetAutodestructState() const { return m_Autodestruct; }
    void GetColorAnimation(ColorRGBAf* colors) const;
    // Each channel clamped to [0, 1].
    void SetColorAnimation(const ColorRGBAf* colors);

    static void InitializeClass();
    static void CleanupClass();

    // Serialized.
    bool m_DoesAnimateColor;
    ColorRGBA32 colorAnimation[kColorKeyCount];
    Vector3f worldRotationAxis;
    Vector3f localRotationAxis;
    float sizeGrow;
    Vector3f rndForce;
    Vector3f force;
    float damping;
    bool stopSimulation;

private:
    void Simulate(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt);

    int32_t m_Autodestruct;
};

// The 8-bit lerp of two packed colours with weight w/256, on the
// 0x00FF00FF halves in unsigned 32-bit arithmetic.
uint32_t LerpPackedColor(uint32_t a, uint32_t b, uint32_t w);
// A colour channel in [0, 1] as a byte: clamped, × 255, + 0.5, truncated.
uint8_t ColorChannelToByte(float channel);
ColorRGBA32 ColorToBytes(const ColorRGBAf& color);
void RegisterParticleAnimatorClass();
