/*
 * Turns the state values of a pass into device state objects. Each value is a constant or a
 * property; MakeDescriptors resolves them all against the material and global sheets and brings
 * them into range, and MakeStateObjects has the global device create one object per descriptor.
 * PrepareStateObjects keeps the results in a list by state key, which FindStateObjects searches.
 * CollectStatePropertyIds walks the same values to tell which properties the objects depend on.
 */
#include <climits>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/PassState.h"
#include "Runtime/Shaders/PropertySheets/PropertyResolution.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace Varnith
{
namespace
{
// Truncates, then clamps to 0..maximum, so no property value can leave the range. With maximum 10,
// 5.9 gives 5, 12 gives 10, and -3 or NaN gives 0.
uint8_t ResolveClamped(const FloatValue& v, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t maximum)
{
    const int32_t value = TruncateSaturated(ResolveFloatValue(v, properties, globalProperties));
    return static_cast<uint8_t>(value < 0 ? 0 : (value > maximum ? maximum : value));
}

// Writes four bytes from face on, in the order comparison, pass, fail, depth fail, so those fields
// of GfxStencilState must lie next to each other in that order. A default block writes nothing and
// does not enable the stencil; one block that is not default enables it for both faces.
void FillStencilFace(const StencilBlock& block, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties,
    GfxStencilState& stencil, uint8_t* face)
{
    if (block.IsDefault())
        return;
    face[0] = ResolveClamped(block.comp, properties, globalProperties, 8);
    face[1] = ResolveClamped(block.pass, properties, globalProperties, 7);
    face[2] = ResolveClamped(block.fail, properties, globalProperties, 7);
    face[3] = ResolveClamped(block.zFail, properties, globalProperties, 7);
    stencil.enabled = 1;
}

// Rejects -1, which marks a constant, and ids with kind bits set.
bool IsOrdinaryPropertyID(int32_t nameID)
{
    return nameID >= 0 && (static_cast<uint32_t>(nameID) & FastPropertyName::kKindMask) == 0;
}
}

void AppendUniqueID(dynamic_array<int32_t>& ids, int32_t id)
{
    for (int32_t existing : ids)
    {
        if (existing == id)
            return;
    }
    ids.push_back(id);
}

// A value named by a property never counts as default, even if it would resolve to the default
// number, because it may change.
bool StencilBlock::IsDefault() const
{
    return comp.nameID == -1 && pass.nameID == -1 && fail.nameID == -1 && zFail.nameID == -1 && comp.value == 8.0f && pass.value == 0.0f &&
        fail.value == 0.0f && zFail.value == 0.0f;
}

int32_t TruncateSaturated(float value)
{
    // NaN is the only value that differs from itself.
    if (value != value)
        return 0;
    // Converting a float outside the int32 range is undefined behavior, so both ends are caught
    // first. The limit is 2^31, since INT32_MAX has no exact float; the largest float below it,
    // 2147483520, still converts.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ResolveFloatValue(const FloatValue& v, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties)
{
    if (v.nameID == -1)
        return v.value;
    return *static_cast<const float*>(ResolveFloat(properties, globalProperties, v.nameID).value);
}

PassStateDescriptors PassState::MakeDescriptors(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties) const
{
    PassStateDescriptors d;
    // Each target starts from the same fixed values; without separateBlend all but the first keep
    // them.
    for (GfxRenderTargetBlendState& target : d.blend.targets)
        target = GfxRenderTargetBlendState{ 15, 1, 0, 1, 0, 0, 0, 0 };
    d.blend.flags = separateBlend ? kBlendIndependentTargets : 0u;
    const int32_t targetCount = separateBlend ? kRenderTargetBlendCount : 1;
    for (int32_t i = 0; i < targetCount; ++i)
    {
        const RenderTargetBlend& source = rtBlend[i];
        GfxRenderTargetBlendState& target = d.blend.targets[i];
        target.sourceColor = ResolveClamped(source.srcBlend, properties, globalProperties, 10);
        target.destinationColor = ResolveClamped(source.destBlend, properties, globalProperties, 10);
        target.sourceAlpha = ResolveClamped(source.srcBlendAlpha, properties, globalProperties, 10);
        target.destinationAlpha = ResolveClamped(source.destBlendAlpha, properties, globalProperties, 10);
        target.colorOperation = ResolveClamped(source.blendOp, properties, globalProperties, 35);
        target.alphaOperation = ResolveClamped(source.blendOpAlpha, properties, globalProperties, 35);
        target.writeMask = ResolveClamped(source.colMask, properties, globalProperties, 15);
    }
    if (ResolveFloatValue(alphaToMask, properties, globalProperties) != 0.0f)
        d.blend.flags |= kBlendAlphaToCoverage;

    d.depth.write = ResolveFloatValue(zWrite, properties, globalProperties) != 0.0f ? 1 : 0;
    d.depth.compareFunction = ResolveClamped(zTest, properties, globalProperties, 8);

    d.raster.cullMode = ResolveClamped(culling, properties, globalProperties, 2);
    d.raster.depthBias = TruncateSaturated(ResolveFloatValue(offsetUnits, properties, globalProperties));
    d.raster.slopeDepthBias = ResolveFloatValue(offsetFactor, properties, globalProperties);

    d.stencil = GfxStencilState{ 0, 255, 255, 0, 8, 0, 0, 0, 8, 0, 0, 0 };
    // The masks keep their low 8 bits and are not clamped like the other values: 255 stays 255,
    // but 256 gives 0 and -1 gives 255.
    d.stencil.readMask = static_cast<uint8_t>(TruncateSaturated(ResolveFloatValue(stencilReadMask, properties, globalProperties)));
    d.stencil.writeMask = static_cast<uint8_t>(TruncateSaturated(ResolveFloatValue(stencilWriteMask, properties, globalProperties)));
    const StencilBlock* front = &stencilOpFront;
    const StencilBlock* back = &stencilOpBack;
    // A stencilOp that is not default takes over from the per-face blocks, except on the side the
    // cull mode singles out. Mode 0 uses it for both faces; mode 1 leaves the front with
    // stencilOpFront, mode 2 the back with stencilOpBack. The cull mode must therefore be resolved
    // before this point.
    if (!stencilOp.IsDefault())
    {
        front = d.raster.cullMode == 1 ? &stencilOpFront : &stencilOp;
        back = d.raster.cullMode == 2 ? &stencilOpBack : &stencilOp;
    }
    FillStencilFace(*front, properties, globalProperties, d.stencil, &d.stencil.frontFunction);
    FillStencilFace(*back, properties, globalProperties, d.stencil, &d.stencil.backFunction);
    return d;
}

PassStateObjects PassState::MakeStateObjects(int32_t stateKey, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties) const
{
    const PassStateDescriptors d = MakeDescriptors(properties, globalProperties);
    GfxDevice& device = GetGfxDevice();
    return PassStateObjects{ stateKey, device.CreateBlendState(d.blend), device.CreateDepthState(d.depth), device.CreateRasterState(d.raster),
        device.CreateStencilState(d.stencil) };
}

bool PassState::PrepareStateObjects(int32_t stateKey, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties)
{
    for (const PassStateObjects& objects : stateObjects)
    {
        // The first objects made for a key stay, even if the sheets hold other values by now.
        // Changed values need a new key to take effect.
        if (objects.stateKey == stateKey)
            return false;
    }
    stateObjects.push_back(MakeStateObjects(stateKey, properties, globalProperties));
    return true;
}

const PassStateObjects* PassState::FindStateObjects(int32_t stateKey) const
{
    for (const PassStateObjects& objects : stateObjects)
    {
        if (objects.stateKey == stateKey)
            return &objects;
    }
    // An unknown key gets the first element prepared, whatever its key. The pointer leads into the
    // array, so it should not be kept across PrepareStateObjects, which can move the elements.
    return stateObjects.empty() ? nullptr : &stateObjects[0];
}

void PassState::CollectStatePropertyIds(const ShaderPropertySheet* declared)
{
    statePropertyIds.clear();
    usesUndeclaredProperties = false;
    // Constants are skipped. With no declared sheet, any ordinary property counts as undeclared.
    const auto visit = [&](const FloatValue& v) {
        if (!IsOrdinaryPropertyID(v.nameID))
            return;
        AppendUniqueID(statePropertyIds, v.nameID);
        if (declared == nullptr || !declared->HasProperty(v.nameID))
            usesUndeclaredProperties = true;
    };
    // The same target count as in MakeDescriptors, so properties of targets that are not used are
    // not listed. stencilRef is not visited, as it is in none of the descriptors.
    const int32_t targetCount = separateBlend ? kRenderTargetBlendCount : 1;
    for (int32_t i = 0; i < targetCount; ++i)
    {
        const RenderTargetBlend& b = rtBlend[i];
        for (const FloatValue* v : { &b.srcBlend, &b.destBlend, &b.srcBlendAlpha, &b.destBlendAlpha, &b.blendOp, &b.blendOpAlpha, &b.colMask })
            visit(*v);
    }
    for (const FloatValue* v : { &alphaToMask, &zWrite, &zTest, &culling, &offsetUnits, &offsetFactor, &stencilReadMask, &stencilWriteMask })
        visit(*v);
    // All three blocks are visited, because which two are used depends on the cull mode, and that
    // may be a property itself.
    for (const StencilBlock* block : { &stencilOp, &stencilOpFront, &stencilOpBack })
    {
        for (const FloatValue* v : { &block->comp, &block->pass, &block->fail, &block->zFail })
            visit(*v);
    }
}
}
