#pragma once
// Resolving a property id to its current value while parameter values are
// written: the material's sheet first, then the global sheet; builtin ids go
// to the current device's builtin values.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ShaderPropertySheet;

namespace Varnith
{
enum PropertySource : int32_t
{
    kSourceMaterial = 0,
    kSourceGlobal = 1,
    kSourceBuiltin = 2,
    kSourceNoProperty = 3, // id -1 asked
    kSourceNotFound = 4
};

struct ResolvedValue
{
    const void* value;  // never null: the defaults stand in for missing values
    int32_t offset;     // in the sheet's data, the builtin index, or -1
    int32_t arraySize;  // elements at value
    int32_t source;
};

struct ResolvedTexture
{
    int32_t textureID;
    int32_t dimension;
    int32_t offset;
    int32_t source;
};

// Not found: 0, (0, 0, 0, 0), the identity matrix, with array size 1.
ResolvedValue ResolveFloat(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID);
ResolvedValue ResolveVector(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID);
ResolvedValue ResolveMatrix(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID);
// A candidate holds a texture of the asked dimension (any for 1); a sheet
// entry that fails but names a builtin default texture that passes gives
// that one. Otherwise the default texture of the dimension.
ResolvedTexture ResolveTexture(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID, int32_t dimension);
// An entry counts only with a non-zero buffer id; the value is the id, 0
// when none counts.
ResolvedValue ResolveBuffer(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties, int32_t nameID);
// The texture's id, or the device's default texture of its dimension.
GfxTextureParam ResolveTextureBinding(const ResolvedTexture& texture, int32_t bindIndex, int32_t samplerIndex);
}
