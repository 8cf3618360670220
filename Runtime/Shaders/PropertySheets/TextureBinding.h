#pragma once
// A texture property's binding as a property sheet stores it, and the one
// routine that writes a binding.
#include <cstdint>
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"

// 32 bytes in a sheet's data.
struct ShaderTextureProperty
{
    int32_t textureID;          // device texture id, 0 none
    int32_t dimension;          // of the bound texture
    int32_t expectedDimension;  // declared by the property; kTexDimAny accepts all
    int32_t extra;              // the texture's extra binding value
    int32_t defaultTextureName; // property name id of the default texture, -1 none
    // Indexes of the derived _ST, _TexelSize and _HDR vectors, counted from
    // the start of the sheet's vector range; -1 when not created.
    int32_t scaleOffsetIndex;
    int32_t texelSizeIndex;
    int32_t hdrDecodeIndex;
};
static_assert(sizeof(ShaderTextureProperty) == 32, "texture entries are 32 bytes in sheet data");

// A binding handed over whole.
struct TextureBindingValues
{
    int32_t textureID;
    int32_t dimension;
    int32_t extra;
    Vector4f texelSize;
    Vector4f hdrDecode;
};

// "NONE", "any", "2D", "3D", "cubemap", "texarray", "cubearray"; "" outside.
const char* GetTextureDimensionName(int32_t dimension);

// Stores texture id and dimension; when either is non-zero and the entry
// expects a dimension other than kTexDimAny and the given one, logs the
// mismatch naming the property (the binding is kept). Then stores extra.
void SetTextureBinding(ShaderTextureProperty& entry, int32_t textureID, int32_t dimension, int32_t extra, int32_t propertyNameID);
