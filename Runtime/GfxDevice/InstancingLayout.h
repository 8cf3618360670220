#pragma once
// What a shader pass reads per instance when it draws many render nodes
// with one instanced draw: how many instances fit a batch, which built-in
// per-instance arrays it reads, and every constant of its programs by name
// with its per-instance kind, so a node's own property sheet can be checked
// against it.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/ProgramStages.h"

class GpuProgramParameters;
class ShaderPropertySheet;

// Per-instance kinds of the layout's properties; 0 for constants that are
// not per instance.
enum InstancedPropertyKind : int32_t
{
    kInstancedNotPerInstance = 0,
    kInstancedFloat = 1,
    kInstancedVector = 2,
    kInstancedMatrix = 3
};

struct InstancedProperty
{
    int32_t nameID;
    int32_t kind;
};

// The built-in per-instance names, interned once.
struct InstancingPropertyNames
{
    int32_t drawCallInfo;
    int32_t baseInstanceID;
    int32_t objectToWorldArray;
    int32_t worldToObjectArray;
    int32_t lodFadeArray;
    int32_t spriteRendererColorArray;
    int32_t spriteFlipArray;
};
const InstancingPropertyNames& GetInstancingPropertyNames();

class InstancingLayout
{
public:
    InstancingLayout() : properties(kMemShader) {}

    // Fills the layout from the programs of a pass (null stages skipped).
    void Build(const GpuProgramParameters* const (&programs)[kShaderStageCount]);
    void Reset();
    // Whether a node with this custom sheet may join an instanced batch: the
    // sheet holds only single floats, vectors and matrices, and each of them
    // the layout knows is per instance with the same kind.
    bool IsSheetCompatible(const ShaderPropertySheet& sheet) const;
    // The layout's kind of a property; -1 when the layout does not know it.
    int32_t FindKind(int32_t nameID) const;

    // Instances per batch: the smallest non-zero array size of the pass's
    // per-instance constants; 0 when the pass is not instanced.
    int32_t maxInstances = 0;
    bool hasObjectToWorld = false;
    bool hasWorldToObject = false;
    bool hasLODFade = false;
    bool hasSpriteFlip = false;
    bool hasSpriteColor = false;
    // Sorted by name id, one entry per name.
    dynamic_array<InstancedProperty> properties;
    int32_t perInstancePropertyCount = 0;
    int32_t bytesPerInstance = 0;
    // The material's values, used where a node gives none.
    const ShaderPropertySheet* defaultValues = nullptr;
};

// Calls visit(nameID, kind) for every per-instance property of the layout:
// the built-ins present (object-to-world, world-to-object, LOD fade, sprite
// flip, sprite colour), then the pass's own in name order.
template<class Visit>
void ForEachPerInstanceProperty(const InstancingLayout& layout, Visit visit)
{
    const InstancingPropertyNames& names = GetInstancingPropertyNames();
    if (layout.hasObjectToWorld)
        visit(names.objectToWorldArray, int32_t(kInstancedMatrix));
    if (layout.hasWorldToObject)
        visit(names.worldToObjectArray, int32_t(kInstancedMatrix));
    if (layout.hasLODFade)
        visit(names.lodFadeArray, int32_t(kInstancedFloat));
    if (layout.hasSpriteFlip)
        visit(names.spriteFlipArray, int32_t(kInstancedVector));
    if (layout.hasSpriteColor)
        visit(names.spriteRendererColorArray, int32_t(kInstancedVector));
    for (const InstancedProperty& property : layout.properties)
    {
        if (property.kind != kInstancedNotPerInstance)
            visit(property.nameID, property.kind);
    }
}

// A LOD fade value as the per-instance array holds it: a positive fade in
// sixteenths (at most 15/16), a negative one made positive.
float QuantizeInstancedLODFade(float fade);
