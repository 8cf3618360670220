#pragma once
// Size arithmetic of images and mip chains, and the generic operations on
// images: mipmap generation, padding, normal-map unpacking; with them the
// decode vector of intensity-scaled HDR textures and a barycentric helper.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

class ImageReference;

// 1 + the highest set bit of the largest side; all three 0 give 0.
int32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth);
size_t CalculateMipMapsSize(int32_t width, int32_t height, int32_t format, int32_t mipCount);
size_t CalculateFullMipMapsSize(int32_t width, int32_t height, int32_t format);
size_t CalculateImageMipMapSize(int32_t width, int32_t height, int32_t format, int32_t level);

// Fills levels 1 … n - 1 of the chain whose level 0 is at data, each level
// right after the previous one; volume slices are blended pairwise.
void CreateMipMap(uint8_t* data, int32_t width, int32_t height, int32_t depth, int32_t format);

// Copies the block rows of a block-compressed image into a larger one;
// zeroFill clears the rest of the destination.
void PadCompressedImage(int32_t format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* destination, int32_t destinationWidth,
    int32_t destinationHeight, bool zeroFill);
// Repeats the edge pixels of the valid rectangle into the rest.
void PadImageBorder(const ImageReference& image, int32_t validWidth, int32_t validHeight);
// X in alpha and Y in green become an RGB normal (4-byte pixels).
void UnpackNormalMapImage(const ImageReference& image);

Vector4f GetTextureDecodeValuesScaled(int32_t usageMode, bool linear, int32_t colorSpace, float intensity);

// Barycentric weights of p in the triangle a, b, c.
Vector3f TriangleBarycentric(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p);
