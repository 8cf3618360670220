#pragma once
// The pixels of the textures that keep them as one plain byte block (arrays,
// volumes and cube-map arrays): allocation, the check of a stored header
// against the block it describes, and the mip rebuild of one element.
#include <cstddef>
#include <cstdint>

class Texture;

// size bytes, 32-byte aligned, label "Texture"; null when memory runs out.
uint8_t* AllocateTextureBlock(size_t size);
void FreeTextureBlock(uint8_t*& block);

// The sizes a stored array, volume or cube-map array header gives, checked
// before anything is allocated: sides, element count and mip count within
// what creation accepts, the stored data size equal to the size computed from
// them (expectedSize) and the byte count 0 (streamed) or exactly that size.
struct StoredTextureBlockHeader
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t format = 0;
    int32_t mipCount = 1;
    uint32_t dataSize = 0;
    uint32_t byteCount = 0;
};

// What a reader made of a stored header.
struct ReadTextureBlock
{
    // False when the header was refused (logged; the sizes are then zeros).
    bool accepted = true;
    uint8_t* pixels = nullptr;
    uint64_t dataSize = 0;
};

struct TextureBlockLimits
{
    int32_t maxSide;
    int32_t maxDepth;
    bool allowCompressed;
    // The mip chain spans the depth too (volumes).
    bool depthInChain;
};

// Why the header cannot be trusted, or null. A header of zeros describes a
// texture without pixels. expectedSize receives the size the sizes give.
const char* CheckStoredTextureBlockHeader(const StoredTextureBlockHeader& header, const TextureBlockLimits& limits, uint64_t (*computeSize)(const StoredTextureBlockHeader&),
    uint64_t& expectedSize);
// Logs the refusal of a stored header, naming the texture.
void ReportCorruptTextureBlock(const Texture& texture, const char* fault, const StoredTextureBlockHeader& header);

// Rebuilds levels 1 … mipCount - 1 of the chain at level0 from level 0; a
// chain shorter than the full one is built aside and copied back, so no byte
// past the stored levels is written.
void RebuildTextureBlockMips(uint8_t* level0, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount);

class ImageReference;
// Blits the width x height image at the block's start into destination.
bool ExtractTextureBlockImage(const uint8_t* block, int32_t width, int32_t height, int32_t format, ImageReference* destination, int32_t blitMode);

