#pragma once
// Copies between textures on the device: a whole texture, one element with
// all its mips, one element at one mip, or a region of one element and mip.
// Each form checks that source and destination fit together (one error per
// rule) and keeps the readable copies in memory in step where both textures
// have them. True when the device copy was issued.
#include <cstdint>

class Texture;

bool CopyTexture(Texture* source, Texture* destination);
bool CopyTextureElement(Texture* source, int32_t sourceElement, Texture* destination, int32_t destinationElement);
bool CopyTextureElementMip(Texture* source, int32_t sourceElement, int32_t sourceMip, Texture* destination, int32_t destinationElement, int32_t destinationMip);
bool CopyTextureRegion(Texture* source, int32_t sourceElement, int32_t sourceMip, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
    Texture* destination, int32_t destinationElement, int32_t destinationMip, int32_t destinationX, int32_t destinationY);
