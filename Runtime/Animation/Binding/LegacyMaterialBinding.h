#pragma once
// A legacy curve's material attribute: "[i]." selects the renderer's
// material i (0 without it), then a property name alone is a float, and
// "name.x" (or r, y/g, z/b, w/a) one component of a vector or colour;
// "name.s…x"/"name.s…y" a texture's scale and "name.o…x"/"name.o…y" its
// offset. "r" must be the attribute's last character.
#include <cstdint>

struct LegacyMaterialBinding
{
    enum Kind : int32_t
    {
        kFloat = 10,
        kVectorComponent = 11,
        kScaleOffsetComponent = 12
    };
    // Kind in bits 0-3, the property id in bits 4-27, the component in bits
    // 28-31.
    int32_t packed = 0;
    int32_t materialIndex = 0;

    int32_t GetKind() const { return packed & 0xF; }
    int32_t GetPropertyID() const { return (packed >> 4) & 0xFFFFFF; }
    int32_t GetComponent() const { return int32_t(uint32_t(packed) >> 28); }
};

// False for an attribute of no such form (a "[" without a ".", another
// component letter, "r" not last).
bool ParseLegacyMaterialAttribute(const char* attribute, LegacyMaterialBinding& binding);
// Whether a bound kind, as stored, is one of the material kinds.
bool IsLegacyMaterialKind(int32_t packed);
