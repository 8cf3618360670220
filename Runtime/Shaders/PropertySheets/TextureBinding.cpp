/*
 * Writes a binding into a property entry and supplies the dimension names for the mismatch
 * message. A mismatch is only logged, so the entry holds the new values either way.
 */
#include "Runtime/Shaders/PropertySheets/TextureBinding.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

const char* GetTextureDimensionName(int32_t dimension)
{
    static const char* const kNames[] = { "NONE", "any", "2D", "3D", "cubemap", "texarray", "cubearray" };
    return dimension >= 0 && dimension < 7 ? kNames[dimension] : "";
}

void SetTextureBinding(ShaderTextureProperty& entry, int32_t textureID, int32_t dimension, int32_t extra, int32_t propertyNameID)
{
    entry.textureID = textureID;
    entry.dimension = dimension;
    // Clearing with id 0 and dimension 0 stays silent, while dimension 2 on an entry expecting 4
    // logs "2D" against "cubemap".
    if ((textureID != 0 || dimension != 0) && entry.expectedDimension != kTexDimAny && entry.expectedDimension != dimension)
    {
        const core::string message = FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
            GetTextureDimensionName(dimension), GetTextureDimensionName(entry.expectedDimension),
            Varnith::FastPropertyName(propertyNameID).GetName());
        ErrorString(message.c_str());
    }
    entry.extra = extra;
}
