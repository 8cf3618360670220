/*
 * Draws a mesh once per object-to-world matrix in the caller's sheet, split into batches of the
 * layout's maximum. Properties the caller lacks are filled from the layout's defaults and applied
 * once, ahead of the batches. The first batch can use the caller's sheet as it is; the others get
 * a new sheet with their slice of each array, starting at element 0. World-to-object matrices are
 * inverted from the caller's matrices for each batch when the layout has them. Every sheet is
 * applied before the draw that reads it.
 */
#include "Runtime/Graphics/Mesh/Batching/InstancedMeshDraw.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/InstancingLayout.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// A per-instance property of the layout and where the caller's sheet holds
// it (null when it does not).
struct SheetInstanceArray
{
    int32_t nameID;
    int32_t kind;
    ShaderPropertySheet::PropertyType type;
    uint32_t elementBytes;
    // Points into the sheet's own data and owns nothing, so the sheet must stay unchanged while
    // this is in use.
    const uint8_t* elements;
    // 0 without elements, otherwise at least 1.
    int32_t count;
};

ShaderPropertySheet::PropertyType SheetTypeOfKind(int32_t kind)
{
    // Any kind other than float and vector is taken as a matrix.
    return kind == kInstancedFloat ? ShaderPropertySheet::kFloat : kind == kInstancedVector ? ShaderPropertySheet::kVector : ShaderPropertySheet::kMatrix;
}

SheetInstanceArray FindSheetArray(const ShaderPropertySheet& sheet, int32_t nameID, int32_t kind)
{
    const ShaderPropertySheet::PropertyType type = SheetTypeOfKind(kind);
    SheetInstanceArray array = { nameID, kind, type, kind == kInstancedFloat ? 4u : kind == kInstancedVector ? 16u : 64u, nullptr, 0 };
    const int32_t index = sheet.FindProperty(nameID, type);
    if (index >= 0)
    {
        const uint32_t descriptor = sheet.GetDescriptor(index);
        array.elements = sheet.GetData() + ShaderPropertySheet::GetDescriptorOffset(descriptor);
        // An array size of 0 is read as one element, so a property that is found never has an
        // empty range.
        array.count = std::max(ShaderPropertySheet::GetDescriptorArraySize(descriptor), 1);
    }
    return array;
}

// count elements from first of the array, past its end (or without one)
// the layout's default value, zeros without that.
void SetSlice(ShaderPropertySheet& target, const SheetInstanceArray& array, const ShaderPropertySheet* defaults, int32_t first, int32_t count,
    dynamic_array<uint8_t>& scratch)
{
    scratch.resize_initialized(size_t(count) * array.elementBytes, 0);
    // Only the first element of the default is used, repeated for each missing instance.
    const SheetInstanceArray fallback = defaults != nullptr ? FindSheetArray(*defaults, array.nameID, array.kind) : SheetInstanceArray{};
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t element = first + i;
        // With 5 elements, first 4 and count 4, the first output takes element 4 and the other
        // three take the default. An array that was not found has count 0, so its null pointer is
        // never read.
        const uint8_t* value = element < array.count ? array.elements + size_t(element) * array.elementBytes : fallback.elements;
        uint8_t* out = scratch.data() + size_t(i) * array.elementBytes;
        if (value != nullptr)
            std::memcpy(out, value, array.elementBytes);
        else
            std::memset(out, 0, array.elementBytes);
    }
    target.SetArrayProperty(array.nameID, array.type, scratch.data(), count);
}

// Writes the inverses of count matrices from first on; entries past the last matrix would stay
// zero.
void SetInverses(ShaderPropertySheet& target, int32_t nameID, const SheetInstanceArray& matrices, int32_t first, int32_t count, dynamic_array<uint8_t>& scratch)
{
    scratch.resize_initialized(size_t(count) * 64, 0);
    for (int32_t i = 0; i < count && first + i < matrices.count; ++i)
    {
        Matrix4x4f world;
        Matrix4x4f inverse;
        // The sheet holds plain bytes, so the matrix is copied out instead of being read in place.
        std::memcpy(world.m_Data, matrices.elements + size_t(first + i) * 64, 64);
        InvertAffineMatrix4x4(world, inverse);
        std::memcpy(scratch.data() + size_t(i) * 64, inverse.m_Data, 64);
    }
    target.SetArrayProperty(nameID, ShaderPropertySheet::kMatrix, scratch.data(), count);
}

// The caller releases the sheet with the same memory label once it has been applied.
ShaderPropertySheet* NewInstanceSheet()
{
    return new (kMemTempJobAlloc, 16, __FILE__, __LINE__) ShaderPropertySheet(kMemTempJobAlloc);
}
}

int32_t DrawMeshInstancedFromSheet(GfxDevice& device, const InstancingLayout& layout, const ShaderPropertySheet& userSheet, const InstancedMeshDraw& draw)
{
    const InstancingPropertyNames& names = GetInstancingPropertyNames();
    // Set ahead of the early return, so the winding is plain even when nothing is drawn.
    device.SetMirroredWinding(false);
    const SheetInstanceArray objectToWorld = FindSheetArray(userSheet, names.objectToWorldArray, kInstancedMatrix);
    const int32_t total = objectToWorld.elements != nullptr ? objectToWorld.count : 0;
    const int32_t perBatch = layout.maxInstances;
    // A batch size of 0 would also keep the loop below from ever advancing.
    if (total == 0 || perBatch <= 0)
        return 0;
    ShaderPropertySheet baseInstance(kMemTempAlloc);
    // One value serves all batches, because each batch reads its arrays from element 0.
    baseInstance.SetFloat(names.baseInstanceID, 0.0f);
    device.ApplyPropertySheetCopy(baseInstance);

    // The layout's per-instance properties the caller holds, and those it
    // lacks (filled once with their defaults). The world-to-object matrices
    // are always computed.
    dynamic_array<SheetInstanceArray> held(kMemTempAlloc);
    dynamic_array<SheetInstanceArray> lacking(kMemTempAlloc);
    ForEachPerInstanceProperty(layout, [&](int32_t nameID, int32_t kind) {
        // Both matrix arrays are handled apart: one sets the instance count, the other is derived
        // from it.
        if (nameID == names.objectToWorldArray || nameID == names.worldToObjectArray)
            return;
        // The lookup goes by name and type, so a float stored under the name of a vector property
        // does not count as held.
        const SheetInstanceArray array = FindSheetArray(userSheet, nameID, kind);
        (array.elements != nullptr ? held : lacking).push_back(array);
    });
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    if (!lacking.empty())
    {
        ShaderPropertySheet* defaults = NewInstanceSheet();
        // Sized for the largest batch; a shorter last batch reads just the front part.
        for (const SheetInstanceArray& array : lacking)
            SetSlice(*defaults, array, layout.defaultValues, 0, std::min(total, perBatch), scratch);
        device.ApplyPropertySheetShared(*defaults);
        defaults->Release(kMemTempJobAlloc);
    }

    // A copy, since the instance count changes per batch and the caller's draw is const.
    InstancedMeshDraw batchDraw = draw;
    // 1200 matrices at 500 per batch give starts 0, 500 and 1000 with 500, 500 and 200 instances.
    for (int32_t start = 0; start < total; start += perBatch)
    {
        const int32_t count = std::min(total - start, perBatch);
        // The caller's arrays can be used directly only from element 0 and only if each covers the
        // batch. With 10 matrices, 4 per batch and 3 colours, the first batch is sliced as well,
        // so that its fourth instance gets the default colour.
        bool userSheetWhole = start == 0;
        for (const SheetInstanceArray& array : held)
            userSheetWhole = userSheetWhole && array.count >= count;
        if (userSheetWhole)
        {
            device.ApplyPropertySheetShared(userSheet);
            if (layout.hasWorldToObject)
            {
                // The caller's sheet is const, so the inverses go into a sheet of their own,
                // applied after it.
                ShaderPropertySheet* inverses = NewInstanceSheet();
                SetInverses(*inverses, names.worldToObjectArray, objectToWorld, 0, count, scratch);
                device.ApplyPropertySheetShared(*inverses);
                inverses->Release(kMemTempJobAlloc);
            }
        }
        else
        {
            ShaderPropertySheet* slice = NewInstanceSheet();
            for (const SheetInstanceArray& array : held)
                SetSlice(*slice, array, layout.defaultValues, start, count, scratch);
            // Needs no defaults: start + count never exceeds the number of matrices.
            if (layout.hasObjectToWorld)
                SetSlice(*slice, objectToWorld, nullptr, start, count, scratch);
            if (layout.hasWorldToObject)
                SetInverses(*slice, names.worldToObjectArray, objectToWorld, start, count, scratch);
            device.ApplyPropertySheetShared(*slice);
            slice->Release(kMemTempJobAlloc);
        }
        batchDraw.range.instanceCount = uint32_t(count);
        device.DrawIndexedStreams(draw.indexBuffer, draw.streams, draw.streamCount, &batchDraw.range, 1, draw.declaration, draw.channelMask);
    }
    return total;
}
