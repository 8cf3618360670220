#pragma once
// PhysicMaterial (class ID 134): the asset that gives colliders their
// friction and bounciness. Each material owns one library material, made
// when the asset is awoken and updated from the asset's values; the physics
// settings' default material also sets the values of the library's first
// material, which colliders without a material use.
#include <cstdint>
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

namespace PhysicsLib { class Material; }

class PhysicMaterial : public NamedObject
{
public:
    // The defaults of Reset, no library material.
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // 0.6, 0.6, 0, average, average.
    void Reset() override;
    // Makes the library material when there is none (an error naming the
    // material when the library refuses), copies the values onto it, and
    // onto the library's first material when this is the physics settings'
    // default material.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;

    // Dynamic friction, static friction, restitution (clamped to 0..1),
    // friction combine, restitution combine onto target, or onto the own
    // library material when target is null; nothing when neither exists.
    void ApplyTo(PhysicsLib::Material* target) const;
    PhysicsLib::Material* GetLibraryMaterial() const { return m_LibraryMaterial; }
    // Releases the library material, if any, and forgets it.
    void ReleaseLibraryMaterial();

    // The name, then the three floats and the two combine modes.
    DECLARE_OBJECT_SERIALIZE()

    float dynamicFriction;
    float staticFriction;
    // Stored as given; clamped to 0..1 only when given to the library.
    float bounciness;
    int32_t frictionCombine;
    int32_t bounceCombine;

private:
    void SetDefaults();

    PhysicsLib::Material* m_LibraryMaterial;
};

// Every loaded material lets go of its library material (the next
// AwakeAfterLoad makes a new one): the scene is about to be recreated, or
// the library stops.
void ReleaseAllPhysicMaterials();
// Every loaded material, in instance-ID order, awoken again.
void AwakeAllPhysicMaterials();

void RegisterPhysicMaterialClass();
