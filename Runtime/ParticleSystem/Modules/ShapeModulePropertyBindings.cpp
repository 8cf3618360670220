/*
 * Gives property bindings an index into the shape module: a name table handed to the base class,
 * the kind of value behind an index, and the address of that value in the bound system's own
 * module. The name table, the switch in KindOf and the array in FieldOf share one order, so a new
 * binding has to go into all three at the same position.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModulePropertyBindings.h"

#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"

const char* const ShapeModulePropertyBindings::kNames[kBindingCount] = {
    "ShapeModule.enabled",
    "ShapeModule.radius.value",
    "ShapeModule.radius.spread",
    "ShapeModule.radius.speed.scalar",
    "ShapeModule.angle",
    "ShapeModule.length",
    "ShapeModule.boxX",
    "ShapeModule.boxY",
    "ShapeModule.boxZ",
    "ShapeModule.arc.value",
    "ShapeModule.arc.spread",
    "ShapeModule.arc.speed.scalar",
    "ShapeModule.m_MeshMaterialIndex",
    "ShapeModule.m_MeshNormalOffset",
    "ShapeModule.m_MeshScale",
    "ShapeModule.alignToDirection",
    "ShapeModule.randomDirectionAmount",
    "ShapeModule.sphericalDirectionAmount",
    "ShapeModule.m_UseMeshMaterialIndex",
    "ShapeModule.m_UseMeshColors",
};

ShapeModulePropertyBindings::ShapeModulePropertyBindings()
    : ParticleModuleBindingTable(kNames, kBindingCount)
{
}

ParticleBindingKind ShapeModulePropertyBindings::KindOf(int32_t index) const
{
    // An index without a case counts as a float, so a new bool, curve or integer needs its own
    // case here.
    switch (index)
    {
    case 0:
    case 15:
    case 18:
    case 19:
        return kParticleBindingBool;
    case 3:
    case 11:
        return kParticleBindingCurveScalar;
    case 12:
        return kParticleBindingSigned;
    default:
        return kParticleBindingFloat;
    }
}

void* ShapeModulePropertyBindings::FieldOf(ParticleSystemBindingTarget& system, int32_t index)
{
    ShapeModule& shape = system.GetModules().shape;
    // The addresses lose their types here: entries 3 and 11 point at whole curves and entry 12 at
    // an int32_t, as KindOf reports them.
    void* const fields[kBindingCount] = { shape.EnabledField(), &shape.radius.value, &shape.radius.spread, &shape.radius.speed, &shape.angle, &shape.length,
        &shape.boxX, &shape.boxY, &shape.boxZ, &shape.arc.value, &shape.arc.spread, &shape.arc.speed, &shape.m_MeshMaterialIndex, &shape.m_MeshNormalOffset,
        &shape.m_MeshScale, &shape.alignToDirection, &shape.randomDirectionAmount, &shape.sphericalDirectionAmount, &shape.m_UseMeshMaterialIndex,
        &shape.m_UseMeshColors };
    return fields[index];
}
