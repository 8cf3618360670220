#pragma once
// Software decoding of ETC1, ETC2 and EAC blocks into RGBA32 pixels. Each
// 8-byte block is read as one big-endian 64-bit word; blocks are stored row
// by row, each covering 4 × 4 pixels.
#include <cstdint>

// Block routines: decode one block and store `columns` × `rows` of its
// pixels from `destination` on, rows `rowBytes` apart.
// DecodeETC2RGBBlock writes r, g, b and a = 255; DecodeETC2RGBA1Block reads
// bit 33 as the opaque flag (punch-through alpha) and writes r, g, b, a;
// DecodeETC2ColorBlock writes only r, g, b; DecodeEACAlphaBlock only a.
void DecodeETC2RGBBlock(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows);
void DecodeETC2RGBA1Block(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows);
void DecodeETC2ColorBlock(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows);
void DecodeEACAlphaBlock(uint64_t block, uint8_t* destination, int32_t rowBytes, int32_t columns, int32_t rows);

// Decode a source of ⌈width / 4⌉ × ⌈height / 4⌉ blocks into destination
// pixels, rows of destinationWidth × 4 bytes, row 0 first. Pixels outside
// the destination are decoded but not stored.
void DecompressETC2RGB(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationWidth, int32_t destinationHeight);
void DecompressETC2RGBA1(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationWidth, int32_t destinationHeight);
void DecompressETC2RGBA8(uint8_t* destination, const uint8_t* source, int32_t width, int32_t height, int32_t destinationWidth, int32_t destinationHeight);
