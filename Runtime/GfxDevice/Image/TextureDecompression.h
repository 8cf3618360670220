#pragma once
// Software expansion of compressed texture data the device cannot sample.
#include <cstdint>

// Decodes width x height source data of `format` into RGBA32 pixels, rows of
// destinationWidth pixels, whatever destinationFormat says. The source holds
// CalculateImageSize(width, height, format) bytes. False, writing nothing,
// for a format without a software decoder.
bool DecompressNativeTextureFormat(int32_t format, int32_t destinationFormat, int32_t width, int32_t height, const uint8_t* source,
    int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination);
