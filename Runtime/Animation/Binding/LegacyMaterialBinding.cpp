/*
 * Turns the text of a material curve's attribute into a material index and one packed integer. The
 * parser takes off an optional index prefix, splits the rest at its first full stop and picks the
 * kind and component from the character after it.
 */
#include "Runtime/Animation/Binding/LegacyMaterialBinding.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
int32_t PackMaterialBinding(int32_t kind, int32_t propertyID, int32_t component)
{
    // Kind 11, property id 5 and component 2 pack to 0x2000005B. The parser passes components 0 to
    // 3 only, so bit 31 stays clear and the result is positive, which the comparison in
    // IsLegacyMaterialKind needs.
    return int32_t((uint32_t(kind) & 0xFu) | ((uint32_t(propertyID) & 0xFFFFFFu) << 4) | (uint32_t(component) << 28));
}
}

bool ParseLegacyMaterialAttribute(const char* attribute, LegacyMaterialBinding& binding)
{
    // On failure packed stays 0, though materialIndex may already hold the parsed prefix.
    binding = LegacyMaterialBinding();
    const char* text = attribute;
    if (text[0] == '[')
    {
        // Parsing stops at the first character that is not a digit, so "[2].name" gives 2.
        binding.materialIndex = int32_t(std::strtol(text + 1, nullptr, 10));
        const char* dot = std::strchr(text, '.');
        if (dot == nullptr || binding.materialIndex < 0)
            return false;
        text = dot + 1;
    }
    const char* dot = std::strchr(text, '.');
    if (dot == nullptr)
    {
        binding.packed = PackMaterialBinding(LegacyMaterialBinding::kFloat, Varnith::MakeFastPropertyName(text), 0);
        return true;
    }
    const std::string name(text, size_t(dot - text));
    const size_t length = std::strlen(attribute);
    const char last = length != 0 ? attribute[length - 1] : '\0';
    int32_t kind = LegacyMaterialBinding::kVectorComponent, component = 0;
    switch (dot[1])
    {
        case 'x': component = 0; break;
        case 'r':
            if (dot + 2 != attribute + length)
                return false;
            component = 0;
            break;
        case 'y':
        case 'g': component = 1; break;
        case 'z':
        case 'b': component = 2; break;
        case 'w':
        case 'a': component = 3; break;
        case 's':
            kind = LegacyMaterialBinding::kScaleOffsetComponent;
            // Scale uses components 0 and 1, offset 2 and 3. The axis is the attribute's last
            // character, so "name.scale.y" gives 1 and "name.offset.x" gives 2.
            component = last == 'x' ? 0 : 1;
            break;
        case 'o':
            kind = LegacyMaterialBinding::kScaleOffsetComponent;
            component = last == 'x' ? 2 : 3;
            break;
        default: return false;
    }
    binding.packed = PackMaterialBinding(kind, Varnith::MakeFastPropertyName(name.c_str()), component);
    return true;
}

bool IsLegacyMaterialKind(int32_t packed)
{
    // The property id and component sit above the kind, so every packed
    // material binding is at least the lowest material kind.
    return packed >= LegacyMaterialBinding::kFloat;
}
