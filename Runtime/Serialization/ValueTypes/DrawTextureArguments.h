#pragma once
// The record a script GUI texture draw fills and passes by address: the
// script side and the native draw share this layout. The screen rectangle,
// the source rectangle in texture units, the four borders in pixels, the
// colour, the pass (-1 every pass), the texture and the material (may be
// null).
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

class ScriptObject;

struct InternalDrawTextureArguments
{
    Rectf screenRect;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    int32_t pass;
    ScriptObject* texture;
    ScriptObject* material;
};
