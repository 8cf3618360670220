/*
 * Maps a usage mode to a constant decode vector; the linear flag changes the result for modes 1,
 * 7, 2 and 5 and is ignored for the rest.
 */
#include "Runtime/Shaders/PropertySheets/TextureDecodeValues.h"

Vector4f GetTextureDecodeValues(int32_t usageMode, bool linear)
{
    switch (usageMode)
    {
        case 1:
        case 7:
            return linear ? Vector4f(4.5947938f, 1.0f, 0.0f, 0.0f) : Vector4f(2.0f, 1.0f, 0.0f, 0.0f);
        case 2:
        case 5:
            return linear ? Vector4f(34.493244f, 2.2f, 0.0f, 1.0f) : Vector4f(5.0f, 1.0f, 0.0f, 1.0f);
        case 4:
            return Vector4f(2.0f, 1.0f, -1.0f, 0.0f);
        default:
            return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    }
}
