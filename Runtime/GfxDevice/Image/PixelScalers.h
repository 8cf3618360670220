#pragma once
// The scaler tables behind GetPixelConverter's kinds 1 and 2.
#include <cstdint>
#include "Runtime/GfxDevice/Image/PixelConverters.h"

// By pixel size, 1 to 4 bytes; null for any other size.
PixelRowFunction GetPointScaler(uint32_t bytesPerPixel);
// By integer format: 8-bit channels for 1001, 1, 3, 8, 5, 1000, 14 and 4;
// 5-6-5 for 7; 4-4-4-4 for 2 and 13; null for any other format.
PixelRowFunction GetIntegerBilinearScaler(int32_t format);
