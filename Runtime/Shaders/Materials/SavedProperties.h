#pragma once
// Moving values between a material's saved properties, which outlive any
// shader, and a sheet built for one shader. Only floats, non-derived vectors
// and textures take part; matrices and buffers are never saved, and a
// texture's tiling and offset live in its saved texture entry.
#include <cstdint>
#include "Runtime/Core/Math/Vector4.h"

class IShaderTexture;
class Object;
class ShaderPropertySheet;
class TarvoPropertySheet;

// Lays the saved values over the sheet, each map in key order: floats onto
// float properties, colours onto vector properties (converted to linear when
// the sheet marks the property a colour), textures, resolved and loaded when
// needed, with their scale and offset. Entries the sheet does not declare,
// or declares with another type, are skipped and stay saved.
void ApplySavedProperties(const TarvoPropertySheet& saved, ShaderPropertySheet& sheet);

// Adds every float, non-derived vector and texture of the sheet the saved
// properties lack, with the sheet's value (colours as gamma values; a
// texture takes its _ST vector as scale and offset, and no texture). True
// when anything was added.
bool AddMissingSavedProperties(TarvoPropertySheet& saved, const ShaderPropertySheet& sheet);

// Adds to the target every entry of the source it lacks; never overwrites.
void MergeSavedProperties(TarvoPropertySheet& target, const TarvoPropertySheet& source);

// The texture object of a saved reference (loaded when needed), or null for
// none and for an object that is not a texture.
Object* ResolveSavedTextureObject(int32_t instanceID);
// The same texture as the sheet sees it, or null.
const IShaderTexture* ResolveSavedTexture(int32_t instanceID);

// The _ST vector (scale x, scale y, offset x, offset y) of the texture
// property at textureIndex; (1, 1, 0, 0) when the sheet has none for it.
Vector4f GetTextureScaleOffsetVector(const ShaderPropertySheet& sheet, int32_t textureIndex);
