#pragma once
// Physics2DSettings: the global manager of slot 16 that configures the 2D
// world: gravity, solver iterations, the tuning values, the query and
// callback switches and the layer collision matrix. Loaded once with the
// global managers; loading sets the world's gravity and the tuning record.
// Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class PhysicsMaterial2D;

enum : int32_t { kPhysics2DSettingsSlot = 16, kPhysics2DLayerCount = 32 };

class Physics2DSettings : public GlobalGameManager
{
public:
    // Zeroed fields and an empty layer matrix, as the factory makes it.
    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // The default values, then ApplyToLibrary.
    void Reset() override;
    // Iterations of at least 1, the floats into their ranges, a matrix of
    // exactly 32 rows (missing rows collide with every layer); values that
    // are not finite take their reset values, gravity's components included.
    void CheckConsistency() override;
    // Repairs what was read, sets the world's gravity, wakes the dynamic
    // bodies gravity acts on (when there is gravity) and applies the tuning.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Copies the tuning fields, the angles in radians, into the tuning record.
    void ApplyToLibrary() const;

    // Version 3; the floats in the stored order (contact offset last), an
    // alignment after the four bools.
    DECLARE_OBJECT_SERIALIZE()

    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations;
    int32_t m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_DefaultContactOffset;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_QueriesHitTriggers;
    bool m_QueriesStartInColliders;
    // Stored and kept; nothing depends on it.
    bool m_ChangeStopsCallbacks;
    bool m_CallbacksOnDisable;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;

private:
    // One warning naming the tuning fields off their reset values that the
    // library's compiled-in tuning ignores.
    void WarnAboutFixedTuning() const;
};

// The manager of slot 16; null before the global managers are loaded.
Physics2DSettings* GetPhysics2DSettingsPtr();
Physics2DSettings& GetPhysics2DSettings();

// The class's factory and its hooks: the post-registration step creates the
// 2D world and registers its scene-unload hook, the cleanup step destroys it.
void RegisterPhysics2DSettingsClass();
