#pragma once
// Software decoding of LDR ASTC data with square footprints 4, 5, 6, 8, 10
// and 12 into RGBA32 pixels, through the ASTC codec.
#include <cstdint>

// Decodes a width x height image of blockWidth x blockHeight blocks and
// copies min(rows, height) rows into destination, rows destinationStride
// pixels apart (at most destinationStride pixels of each row). False for a
// footprint the codec was not set up for or a codec that cannot start.
bool DecompressASTC(const uint8_t* source, int32_t width, int32_t height, int32_t destinationStride, int32_t rows,
    uint8_t* destination, int32_t blockWidth, int32_t blockHeight);

// The codec's error report: one console line; decoding goes on.
void ReportASTCInternalError(const char* file, int32_t line);
