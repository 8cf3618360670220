/*
 * Reads and writes particle system values for animation curves through one binding object shared
 * by all systems. Its constructor gathers the module bindings into a table keyed by path hash;
 * GenerateBinding turns a path into that hash, and the type query, reads and writes find the row
 * again from it. The row names a module binding and an index within it, and a short-lived wrapper
 * lets that binding reach the target component. The object is held in a file static, made by the
 * register function and freed by the cleanup function.
 */
#include "Runtime/ParticleSystem/Animation/ParticleSystemPropertyBinding.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/CollisionModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ColorModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/EmissionModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ForceModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/InitialModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/LightsModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/NoiseModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemPropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/RotationModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/SizeModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/TrailModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/TriggerModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/UVModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/VelocityModulePropertyBindings.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"

namespace
{
    // The component as the module bindings reach it: a write waits for its
    // update job.
    class BoundParticleSystem final : public ParticleSystemBindingTarget
    {
    public:
        // Keeps a reference only, so it is built on the stack for a single get or set and must not
        // outlive the system. Building it does not wait for the job; that happens when a module
        // binding calls SyncJobs.
        explicit BoundParticleSystem(ParticleSystem& system) : m_System(system) {}
        ParticleSystemModules& GetModules() override { return m_System.GetModules(); }
        ParticleSystemMainSettings& GetMainSettings() override { return m_System.GetSettings(); }
        // The argument is ignored: the job is waited for whichever value the module binding
        // passes.
        void SyncJobs(bool) override { SyncUpdateJob(m_System); }

    private:
        ParticleSystem& m_System;
    };

    // Returns null for a missing target and for an object of another class, such as the GameObject
    // that owns the system. The type check is what makes the static_cast valid.
    ParticleSystem* TargetSystem(Object* target)
    {
        return target != nullptr && target->IsDerivedFrom(&TypeRecords::ParticleSystem) ? static_cast<ParticleSystem*>(target) : nullptr;
    }

    // Holds no state of any one system: the target arrives with each BoundCurve, which is how one
    // instance serves every particle system.
    class ParticleSystemPropertyBinding final : public IAnimationBinding
    {
    public:
        // The table is filled in the constructor body, when all module members exist, including
        // those declared after m_Table. Its rows lead to these members, so a copied or moved
        // object would have rows leading into the old one.
        ParticleSystemPropertyBinding()
        {
            // The modules' order decides which of two equal hashes is found.
            IParticleSystemModulePropertyBindings* const objects[] = { &m_ClampVelocity, &m_Collision, &m_ColorBySpeed, &m_Color, &m_CustomData,
                &m_ExternalForces, &m_Emission, &m_Force, &m_InheritVelocity, &m_Initial, &m_Lights, &m_Noise, &m_RotationBySpeed, &m_Rotation,
                &m_Shape, &m_SizeBySpeed, &m_Size, &m_Trail, &m_Trigger, &m_UV, &m_Velocity };
            // The count comes from the array, so a new module needs a member and an entry in the
            // list above. A module missing from that list compiles, but its paths do not resolve.
            BuildParticleSystemPropertyBindingList(objects, sizeof(objects) / sizeof(objects[0]), m_Table);
        }

        float GetFloatValue(const BoundCurve& bind) const override
        {
            const ParticleSystemPropertyBindingEntry* entry = Find(bind.propertyIndex);
            ParticleSystem* system = TargetSystem(bind.targetObject);
            // An unknown hash or an unsuitable target reads as 0, which a caller cannot tell from
            // a stored 0.
            if (entry == nullptr || system == nullptr)
                return 0.0f;
            BoundParticleSystem target(*system);
            // The index counts within the row's own module binding, not within the table.
            return entry->bindings->GetFloatValue(target, entry->index);
        }

        // Const applies to the binding object only; the target system is changed. A curve that
        // does not resolve, or whose target is not a particle system, is dropped silently.
        void SetFloatValue(const BoundCurve& bind, float value) const override
        {
            const ParticleSystemPropertyBindingEntry* entry = Find(bind.propertyIndex);
            ParticleSystem* system = TargetSystem(bind.targetObject);
            if (entry == nullptr || system == nullptr)
                return;
            BoundParticleSystem target(*system);
            entry->bindings->SetFloatValue(target, entry->index, value);
        }

        // No value here is an object reference, so these curves write nothing and read 0;
        // GetBindingType gives them no type either.
        void SetPPtrValue(const BoundCurve&, int32_t) const override {}
        int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }

        bool GenerateBinding(const core::string& attribute, bool, GenericBinding& outBinding) const override
        {
            const int32_t hash = HashParticleBindingName(attribute.c_str());
            // Stored before the lookup, so outBinding carries the hash even when the result is
            // false. Callers have to go by the return value.
            outBinding.attribute = uint32_t(hash);
            const ParticleSystemPropertyBindingEntry* entry = FindParticleSystemPropertyBindingByHash(m_Table, hash);
            // A row without a value type counts as unresolved, which keeps this answer in step
            // with GetBindingType returning null.
            return entry != nullptr && entry->valueType != nullptr;
        }

        const TypeRecord* GetBindingType(const GenericBinding& binding) const override
        {
            // The flag is tested before the hash, so even the hash of a valid path has no type as
            // an object-reference curve.
            if (binding.isPPtrCurve)
                return nullptr;
            const ParticleSystemPropertyBindingEntry* entry = Find(binding.attribute);
            return entry != nullptr ? entry->valueType : nullptr;
        }

        // Paths are not translated in either direction: both functions return an empty string for
        // any input.
        core::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const override { return core::string(); }
        core::string CurveAttributeToSerializedPath(const GenericBinding&) const override { return core::string(); }

    private:
        // The table works with signed hashes while curves carry them unsigned. The casts keep all
        // 32 bits: a hash of -2 travels as 4294967294 and becomes -2 again here.
        const ParticleSystemPropertyBindingEntry* Find(uint32_t hash) const { return FindParticleSystemPropertyBindingByHash(m_Table, int32_t(hash)); }

        // Declared ahead of the module bindings and therefore destroyed after them; its rows are
        // usable only while this object is alive.
        ParticleSystemPropertyBindingList m_Table;
        // The module bindings are written through by the table's rows.
        mutable ClampVelocityModulePropertyBindings m_ClampVelocity;
        mutable CollisionModulePropertyBindings m_Collision;
        mutable ColorBySpeedModulePropertyBindings m_ColorBySpeed;
        mutable ColorModulePropertyBindings m_Color;
        mutable CustomDataModulePropertyBindings m_CustomData;
        mutable ExternalForcesModulePropertyBindings m_ExternalForces;
        mutable EmissionModulePropertyBindings m_Emission;
        mutable ForceModulePropertyBindings m_Force;
        mutable InheritVelocityModulePropertyBindings m_InheritVelocity;
        mutable InitialModulePropertyBindings m_Initial;
        mutable LightsModulePropertyBindings m_Lights;
        mutable NoiseModulePropertyBindings m_Noise;
        mutable RotationBySpeedModulePropertyBindings m_RotationBySpeed;
        mutable RotationModulePropertyBindings m_Rotation;
        mutable ShapeModulePropertyBindings m_Shape;
        mutable SizeBySpeedModulePropertyBindings m_SizeBySpeed;
        mutable SizeModulePropertyBindings m_Size;
        mutable TrailModulePropertyBindings m_Trail;
        mutable TriggerModulePropertyBindings m_Trigger;
        mutable UVModulePropertyBindings m_UV;
        mutable VelocityModulePropertyBindings m_Velocity;
    };

    // Non-null exactly while the binding exists; the register function uses it to detect a
    // repeated call.
    ParticleSystemPropertyBinding* s_ParticleSystemBinding = nullptr;
}

void RegisterParticleSystemPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    // Without an animation module nothing is created and the pointer stays null, so a later call
    // can still succeed. Once the binding exists, further calls change nothing.
    if (animation == nullptr || s_ParticleSystemBinding != nullptr)
        return;
    s_ParticleSystemBinding = NewWithLabel<ParticleSystemPropertyBinding>(kMemAnimation);
    // If the allocation fails, nothing is registered and the static stays null.
    if (s_ParticleSystemBinding != nullptr)
        animation->RegisterIAnimationBinding(TypeRecords::ParticleSystem, kBindParticleSystem, s_ParticleSystemBinding);
}

void CleanupParticleSystemPropertyBinding()
{
    // The label has to be the one the binding was allocated with.
    DeleteWithLabel(s_ParticleSystemBinding, kMemAnimation);
    // Resetting the pointer lets the register function build a fresh binding afterwards, which the
    // tests depend on.
    s_ParticleSystemBinding = nullptr;
}
