#pragma once
// Software decoding of PVRTC data (2 and 4 bits per pixel) into RGBA32
// pixels: the twiddled block addressing, the unpacking of a block's two
// colours, their bilinear up-sampling and the per-pixel modulation.
#include <cstdint>

// The y and x block coordinates' shares of a block's twiddled index in a
// yBlocks x xBlocks grid; the index is their sum.
uint32_t TwiddleBlockY(uint32_t yBlocks, uint32_t xBlocks, uint32_t by);
uint32_t TwiddleBlockX(uint32_t yBlocks, uint32_t xBlocks, uint32_t bx);

// Colours A and B of a block (words: modulation, colours), each red, green,
// blue (5 bits) and alpha (4 bits).
void UnpackPVRTCColors(const uint32_t block[2], int32_t colors[2][4]);

// The colour at offset (u, v) from block P's centre, components 0-255, from
// P, Q - P, R and S - R.
void InterpolatePVRTCColors4bpp(const int32_t p[4], const int32_t qMinusP[4], const int32_t r[4], const int32_t sMinusR[4], int32_t u, int32_t v, int32_t out[4]);
void InterpolatePVRTCColors2bpp(const int32_t p[4], const int32_t qMinusP[4], const int32_t r[4], const int32_t sMinusR[4], int32_t u, int32_t v, int32_t out[4]);

// Decodes a width x height texture (both powers of two) into destination
// width x destination height RGBA32 pixels, rows of destination width.
// The source holds CalculateImageSize bytes for the format. False, writing
// nothing, for sizes that are not powers of two.
bool DecompressPVRTC(const uint8_t* source, int32_t width, int32_t height, bool twoBitsPerPixel, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination);
