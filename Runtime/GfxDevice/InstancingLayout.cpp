/*
 * Works out which shader constants vary per instance and decides whether a node's property sheet
 * fits them. Build scans the constant buffers of each program of a pass, counts and sizes the
 * per-instance entries, then appends the remaining constants with kind 0. The resulting table is
 * sorted by name id, which FindKind needs for its binary search and IsSheetCompatible uses through
 * it. Built-in arrays are kept as flags and not in the table's per-instance entries.
 * QuantizeInstancedLODFade stands apart and prepares a single fade value.
 */
#include "Runtime/GfxDevice/InstancingLayout.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Stable by name, then every later entry of a name dropped: the first one
// added wins.
void SortAndKeepFirst(dynamic_array<InstancedProperty>& properties)
{
    // Stability is what makes the first entry win: equal names keep their order of insertion, and
    // unique keeps the first of each run. Build relies on this when it adds per-instance entries
    // before plain ones.
    std::stable_sort(properties.begin(), properties.end(), [](const InstancedProperty& a, const InstancedProperty& b) { return a.nameID < b.nameID; });
    InstancedProperty* end = std::unique(properties.begin(), properties.end(), [](const InstancedProperty& a, const InstancedProperty& b) { return a.nameID == b.nameID; });
    properties.resize_uninitialized(size_t(end - properties.begin()));
}

// Bytes one instance takes: a float 4, a vector of four floats 16, a 4x4 matrix 64. A constant
// that is not per instance takes none.
int32_t InstancedKindBytes(int32_t kind)
{
    switch (kind)
    {
        case kInstancedFloat: return 4;
        case kInstancedVector: return 16;
        case kInstancedMatrix: return 64;
    }
    return 0;
}

void AddNotPerInstance(const GpuProgramParameters::ValueList& values, dynamic_array<InstancedProperty>& properties)
{
    for (const GpuProgramParameters::ValueParameter& value : values.values)
        properties.push_back(InstancedProperty{ value.nameID, kInstancedNotPerInstance });
}
}

const InstancingPropertyNames& GetInstancingPropertyNames()
{
    // The initialisers follow the field order of InstancingPropertyNames, where the sprite colour
    // comes before the sprite flip. Swapping two of them would compile and silently exchange the
    // ids.
    static const InstancingPropertyNames names = {
        Varnith::MakeFastPropertyName("TarvoDrawCallInfo"),
        Varnith::MakeFastPropertyName("tarvo_BaseInstanceID"),
        Varnith::MakeFastPropertyName("tarvo_ObjectToWorldArray"),
        Varnith::MakeFastPropertyName("tarvo_WorldToObjectArray"),
        Varnith::MakeFastPropertyName("tarvo_LODFadeArray"),
        Varnith::MakeFastPropertyName("tarvo_SpriteRendererColorArray"),
        Varnith::MakeFastPropertyName("tarvo_SpriteFlipArray"),
    };
    return names;
}

void InstancingLayout::Reset()
{
    // Clears what Build computes; defaultValues keeps its pointer.
    maxInstances = 0;
    hasObjectToWorld = hasWorldToObject = hasLODFade = hasSpriteFlip = hasSpriteColor = false;
    properties.clear();
    perInstancePropertyCount = 0;
    bytesPerInstance = 0;
}

void InstancingLayout::Build(const GpuProgramParameters* const (&programs)[kShaderStageCount])
{
    Reset();
    const InstancingPropertyNames& names = GetInstancingPropertyNames();
    for (const GpuProgramParameters* program : programs)
    {
        if (program == nullptr)
            continue;
        for (const GpuProgramParameters::ConstantBuffer& buffer : program->GetConstantBuffers())
        {
            if (buffer.kind == 0)
                continue;
            for (const GpuProgramParameters::ValueParameter& value : buffer.values.values)
            {
                if (value.arraySize == 0)
                    continue;
                // Zero means no array seen yet, so it must not take part in the minimum. The
                // smallest array sets the limit because a batch indexes all of them with the same
                // instance number: sizes 500 and 600 give 500.
                maxInstances = maxInstances == 0 ? value.arraySize : std::min(maxInstances, value.arraySize);
                if ((value.flags & GpuProgramParameters::kMatrixFlag) != 0)
                {
                    if (value.nameID == names.objectToWorldArray)
                        hasObjectToWorld = true;
                    else if (value.nameID == names.worldToObjectArray)
                        hasWorldToObject = true;
                    else
                        properties.push_back(InstancedProperty{ value.nameID, kInstancedMatrix });
                }
                else if (value.nameID == names.lodFadeArray)
                    hasLODFade = true;
                else if (value.nameID == names.spriteFlipArray)
                    hasSpriteFlip = true;
                else if (value.nameID == names.spriteRendererColorArray)
                    hasSpriteColor = true;
                else
                    properties.push_back(InstancedProperty{ value.nameID, value.rows <= 1 && value.columns <= 1 ? kInstancedFloat : kInstancedVector });
            }
        }
    }
    // Nothing here is per instance. The table stays empty, so FindKind answers -1 for any name,
    // plain constants included.
    if (maxInstances == 0)
    {
        properties.clear();
        return;
    }
    // Two stages often declare the same constant. Duplicates go before counting, so it is counted
    // and sized once.
    SortAndKeepFirst(properties);
    // Taken while the table holds per-instance entries alone; after the plain constants are
    // appended its size would be too large.
    perInstancePropertyCount = int32_t(properties.size());
    for (const InstancedProperty& property : properties)
        bytesPerInstance += InstancedKindBytes(property.kind);
    const struct
    {
        bool present;
        int32_t bytes;
    } builtins[] = { { hasObjectToWorld, 64 }, { hasWorldToObject, 64 }, { hasLODFade, 4 }, { hasSpriteFlip, 16 }, { hasSpriteColor, 16 } };
    for (const auto& builtin : builtins)
    {
        perInstancePropertyCount += builtin.present ? 1 : 0;
        bytesPerInstance += builtin.present ? builtin.bytes : 0;
    }

    // Every other constant, so a node's sheet naming one is refused.
    for (const GpuProgramParameters* program : programs)
    {
        if (program == nullptr)
            continue;
        AddNotPerInstance(program->GetValues(), properties);
        for (const GpuProgramParameters::ConstantBuffer& buffer : program->GetConstantBuffers())
        {
            if (buffer.kind == 0)
                AddNotPerInstance(buffer.values, properties);
        }
    }
    // Sorts the appended entries in. A name that is both per instance and plain keeps its
    // per-instance kind, having been added first.
    SortAndKeepFirst(properties);
}

int32_t InstancingLayout::FindKind(int32_t nameID) const
{
    // The first entry not below nameID is either the match or proof that there is none. The -1 for
    // an unknown name differs from 0, a known constant that is not per instance.
    const InstancedProperty* found = std::lower_bound(properties.begin(), properties.end(), nameID,
        [](const InstancedProperty& property, int32_t name) { return property.nameID < name; });
    return found != properties.end() && found->nameID == nameID ? found->kind : -1;
}

bool InstancingLayout::IsSheetCompatible(const ShaderPropertySheet& sheet) const
{
    const int32_t kindOfType[3] = { kInstancedFloat, kInstancedVector, kInstancedMatrix };
    for (int32_t index = 0; index < sheet.GetPropertyCount(); ++index)
    {
        // Textures and buffers start after the matrices.
        if (index >= sheet.GetTypeStart(ShaderPropertySheet::kTexture))
            return false;
        // A per-instance slot holds one value, so an array property cannot be placed in it.
        if (ShaderPropertySheet::GetDescriptorArraySize(sheet.GetDescriptor(index)) > 1)
            return false;
        int32_t type = ShaderPropertySheet::kFloat;
        // Properties are grouped by type, so the type is the last group starting at or before
        // index. Empty groups are stepped over, and the texture check above ends the walk at
        // matrices.
        while (index >= sheet.GetTypeStart(type + 1))
            ++type;
        // A name unknown to the programs does no harm and passes. A known plain constant has kind
        // 0, which equals none of the three kinds, so it is refused.
        const int32_t kind = FindKind(sheet.GetNameID(index));
        if (kind != -1 && kind != kindOfType[type])
            return false;
    }
    return true;
}

float QuantizeInstancedLODFade(float fade)
{
    // Rounds down, so 0.49 becomes 7/16 = 0.4375; the cap turns 1.0 from 16/16 into 15/16. Zero
    // and negative fades skip the rounding and just change sign.
    if (fade > 0.0f)
        return std::min(std::floor(fade * 16.0f), 15.0f) * 0.0625f;
    return -fade;
}
