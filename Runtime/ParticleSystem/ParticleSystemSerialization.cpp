/*
 * Stores and loads a particle system: the base component first, then the main settings, then the
 * modules one after another. The same code serves reading and writing, and the repairs run in both
 * directions, so a write can change the object in memory after its old value has gone out. The
 * settings are repaired before the modules because the emission check needs the cycle length. A
 * read then upgrades version 1 data and raises the flags that tell the system what changed.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Each module as a field named by its class, in the stored order (the
    // trail module after the lights), validated right after.
    template<class TransferFunction>
    void TransferModules(TransferFunction& transfer, ParticleSystemModules& m, float lengthInSec)
    {
        // Set ahead of the transfer, so a write stores the module as enabled even if it was
        // switched off in memory.
        m.initial.SetEnabled(true);
        transfer.Transfer(m.initial, "InitialModule");
        m.initial.CheckConsistency();
        transfer.Transfer(m.shape, "ShapeModule");
        m.shape.CheckConsistency();
        transfer.Transfer(m.emission, "EmissionModule");
        m.emission.CheckConsistency(lengthInSec);
        transfer.Transfer(m.size, "SizeModule");
        transfer.Transfer(m.rotation, "RotationModule");
        transfer.Transfer(m.color, "ColorModule");
        transfer.Transfer(m.uv, "UVModule");
        m.uv.CheckConsistency();
        transfer.Transfer(m.velocity, "VelocityModule");
        transfer.Transfer(m.inheritVelocity, "InheritVelocityModule");
        m.inheritVelocity.CheckConsistency();
        transfer.Transfer(m.force, "ForceModule");
        transfer.Transfer(m.externalForces, "ExternalForcesModule");
        transfer.Transfer(m.clampVelocity, "ClampVelocityModule");
        m.clampVelocity.CheckConsistency();
        transfer.Transfer(m.noise, "NoiseModule");
        m.noise.CheckConsistency();
        transfer.Transfer(m.sizeBySpeed, "SizeBySpeedModule");
        m.sizeBySpeed.CheckConsistency();
        transfer.Transfer(m.rotationBySpeed, "RotationBySpeedModule");
        m.rotationBySpeed.CheckConsistency();
        transfer.Transfer(m.colorBySpeed, "ColorBySpeedModule");
        m.colorBySpeed.CheckConsistency();
        transfer.Transfer(m.collision, "CollisionModule");
        m.collision.CheckConsistency();
        transfer.Transfer(m.trigger, "TriggerModule");
        m.trigger.CheckConsistency();
        transfer.Transfer(m.sub, "SubModule");
        transfer.Transfer(m.lights, "LightsModule");
        m.lights.CheckConsistency();
        transfer.Transfer(m.trail, "TrailModule");
        m.trail.CheckConsistency();
        transfer.Transfer(m.customData, "CustomDataModule");
        m.customData.CheckConsistency();
    }
}

template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(5);
    // Kept from before the transfer, since a read overwrites the setting and the comparison at the
    // end needs the old value.
    const int32_t scalingModeBefore = m_Settings.scalingMode;
    m_Settings.Transfer(transfer);
    // On a write this comes after the value went out: a length of 0 is stored as 0 and becomes 0.1
    // in memory.
    m_Settings.CheckConsistency();
    ParticleSystemModules& modules = *m_Modules;
    const float inheritBefore = modules.initial.inheritVelocity;
    // Cleared so that a value above 0 after a read can only have come from the data. A write
    // restores the old value at the end.
    modules.initial.inheritVelocity = 0.0f;
    TransferModules(transfer, modules, m_Settings.lengthInSec);
    if constexpr (TransferFunction::kIsReading)
    {
        // Version 1 kept the inherited share of the emitter's velocity in
        // the initial module.
        const float inherit = modules.initial.inheritVelocity;
        // With a stored 0.5 the separate module is enabled and its curve becomes a constant 0.5; a
        // stored 0 leaves that module as it was read.
        if (transfer.IsVersionSmallerOrEqual(1) && inherit > 0.0f)
        {
            modules.inheritVelocity.SetEnabled(true);
            modules.inheritVelocity.m_Curve.Reset(MinMaxCurve::ModeConstant, inherit);
            modules.inheritVelocity.m_Curve.minScalar = inherit;
        }
        // Follows the upgrade, which may just have enabled a module, so the answer fits the final
        // modules.
        m_State.proceduralCapable = ComputeProceduralCapable();
        settingsChanged = true;
        if (m_Settings.scalingMode != scalingModeBefore)
            scalingModeChanged = true;
    }
    else
        modules.initial.inheritVelocity = inheritBefore;
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)
