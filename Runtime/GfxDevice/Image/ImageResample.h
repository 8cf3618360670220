#pragma once
// The filtered resize: images of one format resampled to another size, and
// the bicubic blit that reaches it through an intermediate format.
class ImageReference;

// Both images in the same format, one of 1, 3, 8, 4, 14, 5, 6, 20 and 23;
// any other format is refused and nothing is written. Shrinking an axis
// uses filter 6 for HDR formats and Mitchell for the others; anything else
// the cubic B-spline. Alpha counts as premultiplied; edges are clamped.
void ResampleImage(const ImageReference& source, const ImageReference& destination, bool sRGB);

// The bicubic blit between two images carrying pixels.
void BlitImageBicubic(const ImageReference& source, const ImageReference& destination);
