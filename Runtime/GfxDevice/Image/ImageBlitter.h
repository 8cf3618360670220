#pragma once
// Copies pixels between images of any uncompressed formats, converting and,
// on request, scaling; clears an image under a channel mask and flips one
// upside down. A blit needing a converter or scaler that does not exist, or
// a scaled blit with a side above 32767 pixels, draws nothing.
#include <cstdint>

class ImageReference;

void BlitImagePixels(const ImageReference& source, const ImageReference& destination, int32_t mode);
// The source with its top-left pixel at (x, y) of the destination, clipped
// to it, converting formats without scaling.
void BlitImagePixelsAt(const ImageReference& source, const ImageReference& destination, int32_t x, int32_t y);
// colour: bytes r, g, b, a. channelMask bit 0 writes the colour channels,
// bit 1 alpha.
void ClearImagePixels(const ImageReference& image, const uint8_t* colour, uint32_t channelMask);
void FlipImagePixelsVertically(const ImageReference& image);

struct IntRect
{
    int32_t x, y, width, height;
};
IntRect IntersectIntRects(const IntRect& a, const IntRect& b);
