#pragma once
// The decode vector shaders receive as a texture's "_HDR" property.
#include <cstdint>
#include "Runtime/Core/Math/Vector4.h"

// By usage mode: 1, 7 → (2, 1, 0, 0), linear (2^2.2, 1, 0, 0); 2, 5 →
// (5, 1, 0, 1), linear (5^2.2, 2.2, 0, 1); 4 → (2, 1, -1, 0); else (1, 1, 0, 0).
Vector4f GetTextureDecodeValues(int32_t usageMode, bool linear);
