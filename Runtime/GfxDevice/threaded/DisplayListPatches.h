#pragma once
// The places in a display list's bytes that take fresh values from a
// property sheet at every call, and how those values are gathered.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class BuiltinShaderParamValues;
class ShaderPropertySheet;
struct PreparedValueBinding;

enum : int32_t
{
    kDisplayListPatchKindCount = 5 // float, vector, matrix, texture, buffer
};

// One refreshed value: where it lies in the recorded bytes and where it
// comes from. A name with bit 30 or 31 set is a built-in (1 vector,
// 2 matrix, 3 texture in bits 30-31, the index below them).
struct DisplayListPatch
{
    uint64_t dataOffset = 0;
    int32_t nameID = -1;
    int32_t valueOffset = -1; // in the sheet's values at recording; -1 = look the name up
    int32_t bindIndex = 0;    // textures only
    int32_t samplerIndex = 0; // textures only
    uint16_t valueCount = 0;  // elements the sheet held at recording
    uint16_t arraySize = 0;   // elements reserved in the recorded bytes
    int32_t unused = 0;
};
static_assert(sizeof(DisplayListPatch) == 32, "patch entries are 32 bytes");

// A texture binding as SetTextures takes it.
struct DisplayListTextureBinding
{
    int32_t bindIndex;
    int32_t samplerIndex;
    int32_t textureID;
};
static_assert(sizeof(DisplayListTextureBinding) == 12, "texture patches are 12 bytes");

struct DisplayListPatchInfo
{
    dynamic_array<DisplayListPatch> patches[kDisplayListPatchKindCount];
    // Sums of the array sizes of the float, vector and matrix entries.
    uint64_t totals[kDisplayListPatchKindCount] = {};

    bool IsEmpty() const;
    void Clear();
    void CopyFrom(const DisplayListPatchInfo& source);
    // Bytes of the kind's block in a call: 0 when it has no entries.
    size_t GetBlockSize(int32_t kind) const;
    // True when every entry's value lies inside a list of the given size.
    bool FitsIn(size_t listSize) const;
};

// Notes the values of one program's prepared buffer, recorded at
// valuesOffset, that every call refreshes: values of the material's sheet
// (looked up by name at each call, so sheets laid out differently work too),
// values found nowhere (the call's sheet may hold them) and builtins.
// Values of the global sheet stay as recorded. Textures keep the place the
// recording's sheet gave them. False when a value could not be captured for
// replay: a texture that fell back to a default, or an array longer than an
// entry can hold.
bool AddPreparedPatches(DisplayListPatchInfo& info, const PreparedValueBinding* bindings, size_t bindingCount, const uint8_t* values,
    uint64_t valuesOffset);

// Bytes of one element of the kind.
size_t GetDisplayListPatchElementSize(int32_t kind);

// Writes the entry's float, vector or matrix elements to the destination
// (room for its array size) and returns how many came from the built-ins
// or the sheet; the caller fills the rest.
int32_t FetchPatchValues(const DisplayListPatch& patch, void* destination, int32_t kind, size_t elementSize,
    const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet);

// Writes the value of one entry of any kind, elements past what the sheet
// holds filled with zeros (identity for matrices).
void WritePatchValue(const DisplayListPatch& patch, void* destination, int32_t kind,
    const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet);

// Fills the kind's block of a call (GetBlockSize bytes): the entries'
// values one after another, each taking its array size (one element for
// textures and buffers).
void WritePatchBlock(const DisplayListPatchInfo& info, int32_t kind, uint8_t* block,
    const BuiltinShaderParamValues& builtins, const ShaderPropertySheet& sheet);
// Copies a block so filled to the entries' places in the list's bytes.
void ApplyPatchBlock(const DisplayListPatchInfo& info, int32_t kind, const uint8_t* block, uint8_t* listData);
