#pragma once
// Animator (class ID 95): runs an animator controller on its game object.
// It holds the avatar and controller references and its update settings,
// and takes the parameter writes of scripts. Playable outputs that target
// it, and through them its controller playables, come with the animation
// outputs; until then no output targets an animator, so every parameter
// write answers "no target" (64).
#include <cstdint>
#include "Runtime/Animation/Controller/RuntimeAnimatorController.h"
#include "Runtime/Objects/GameObject/Behaviour.h"

class Animator : public Behaviour
{
public:
    // The status bits of a parameter write.
    enum ParameterStatus : int32_t
    {
        kParameterWritten = 1,
        kParameterTypeMismatch = 2,
        kParameterMissing = 4,
        kControllerNotInitialized = 8,
        kParameterDrivenByCurve = 16,
        kNoTargetOutput = 64
    };

    Animator(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Culling and update modes 0, root motion off, a transform hierarchy.
    void Reset() override;
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}

    // Version 3 after the Behaviour fields: m_Avatar, m_Controller,
    // m_CullingMode, m_UpdateMode, m_ApplyRootMotion,
    // m_LinearVelocityBlending, m_HasTransformHierarchy,
    // m_AllowConstantClipSamplingOptimization. Version 2 and older also
    // stored m_AnimatePhysics, read as update mode 1 when true.
    DECLARE_OBJECT_SERIALIZE()

    // Whether a playable output targets the animator.
    bool HasBoundPlayables() const { return false; }
    int32_t SetFloat(uint32_t id, float value);
    int32_t SetBool(uint32_t id, bool value);
    int32_t SetTrigger(uint32_t id);
    int32_t ResetTrigger(uint32_t id);

    int32_t GetCullingMode() const { return m_CullingMode; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    const PPtr<RuntimeAnimatorController>& GetController() const { return m_Controller; }

    // Stored fields, for the data builder and tests.
    PPtr<Object> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;

private:
    int32_t WriteParameter() const;
};

void RegisterAnimatorClass();
