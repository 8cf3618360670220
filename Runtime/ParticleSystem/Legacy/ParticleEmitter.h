#pragma once
// ParticleEmitter (class ID 88, abstract): owns the legacy particles of its
// game object, decides how many are born each frame and with what base
// velocity, and leaves the shape of birth to its subclass. Listed in the
// emitter list while its game object is active; the legacy particle step
// visits every listed emitter once a frame.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Modules/ParticleScriptRecords.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticle.h"

class ParticleEmitter;
typedef IntrusiveListOwnedNode<ParticleEmitter> ParticleEmitterNode;
typedef IntrusiveList<ParticleEmitterNode> ParticleEmitterList;
typedef dynamic_array<LegacyParticle> LegacyParticleArray;

class ParticleEmitter : public Tarvo::Component
{
public:
    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // The emitter positions reset on an active game object, a one-shot
    // emitter's particles cleared, then the list membership follows the
    // game object's activity.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateMode mode) override;
    bool HasEnabledFlag() const override { return true; }
    bool GetEnabled() const override { return m_Enabled; }
    void SetEnabled(bool enabled) override { m_Enabled = enabled; }
    // Version 2; version 1 stored emitterVelocityScale 40 times larger.
    DECLARE_OBJECT_SERIALIZE()

    // The frame's update: refresh the info, emit, run the animator.
    void UpdateParticles(float dt);

    bool IsEmitting() const { return m_Emit; }
    void SetEmit(bool emit);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool worldSpace) { m_UseWorldSpace = worldSpace; }
    int32_t GetParticleCount() const { return static_cast<int32_t>(m_Particles.size()); }
    // Ignored at the particle limit.
    void EmitParticle(const InternalEmitParticleArguments& arguments);
    void ClearParticles();

    const LegacyParticleArray& GetParticles() const { return m_Particles; }
    LegacyParticleArray& GetParticlesForUpdate() { return m_Particles; }
    const ParticleEmitterInfo& GetInfo() const { return m_Info; }
    ParticleEmitterInfo& GetInfoForUpdate() { return m_Info; }

    static void InitializeClass();
    static void CleanupClass();
    // Every emitter whose game object is active.
    static ParticleEmitterList& GetEmitterList();

    // Serialized.
    bool m_Enabled;
    bool m_Emit;
    float minSize;
    float maxSize;
    float minEnergy;
    float maxEnergy;
    float minEmission;
    float maxEmission;
    Vector3f worldVelocity;
    Vector3f localVelocity;
    Vector3f rndVelocity;
    float emitterVelocityScale;
    Vector3f tangentVelocity;
    float angularVelocity;
    float rndAngularVelocity;
    bool rndRotation;
    bool m_UseWorldSpace;  // "Simulate in Worldspace?"
    bool m_OneShot;

protected:
    // Fills the particles from firstIndex on; base velocity and the
    // emitter rotation as the emission computed them.
    virtual void InitNewParticles(LegacyParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation, size_t firstIndex) = 0;

    // Emitter positions of the frame (both zero in local space).
    Vector3f m_EmitterPosition;
    Vector3f m_PreviousEmitterPosition;
    float m_FrameDeltaTime;

private:
    void Emit(float dt);
    void EmitCount(size_t count, float invDeltaTime);
    void ResetEmitterPositions();
    void UpdateListMembership(bool active);

    LegacyParticleArray m_Particles;
    ParticleEmitterInfo m_Info;
    float m_EmissionRemainder;
    bool m_FirstEmission;
    ParticleEmitterNode m_ListNode;
};
