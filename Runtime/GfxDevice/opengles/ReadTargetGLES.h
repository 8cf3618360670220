#pragma once
// Read-back of the bound render target into CPU images.
#include <cstdint>

class FramebufferManagerGLES;
class GfxDeviceGLES;
class ImageReference;
struct RectInt;

// The rectangle clipped to the bound target (of targetWidth x
// targetHeight) and, placed at (destinationX, destinationY), to the image:
// a caller's rectangle never writes outside either. False when nothing is
// left.
bool ClipReadRectangle(RectInt& source, int32_t& destinationX, int32_t& destinationY, int32_t targetWidth, int32_t targetHeight, int32_t imageWidth,
    int32_t imageHeight);

// Reads a rectangle of the bound target into the image at (destinationX,
// destinationY), bottom row first, converting when the driver's read
// format is not the image's. False, reading nothing, for an image format
// that cannot be read into or a rectangle that clips to nothing. A
// multisampled target is read through a resolved copy. Restores the read
// framebuffer binding.
bool ReadTargetIntoImageGLES(GfxDeviceGLES& device, ImageReference& image, const RectInt& source, int32_t destinationX, int32_t destinationY);

// The size of the bound target: its first colour surface (else its depth)
// at the bound mip level; 0 x 0 when the surface does not know its size.
void GetBoundTargetSize(const FramebufferManagerGLES& framebuffers, int32_t& width, int32_t& height);
