/*
 * Resets reflection blend data and copies probe sets member by member.
 */
#include "Runtime/Objects/Modules/LightModule.h"

void ReflectionProbeBlendData::Clear()
{
    *this = ReflectionProbeBlendData{};
}

ReflectionProbeSetData::ReflectionProbeSetData(MemoryLabel label)
    : bounds(label), data(label)
{
    // textureId and blend have no initialisers, so without this they would start indeterminate.
    defaultBlend.Clear();
}

void ReflectionProbeSetData::CopyFrom(const ReflectionProbeSetData& source)
{
    bounds = source.bounds;
    data = source.data;
    defaultBlend = source.defaultBlend;
}
