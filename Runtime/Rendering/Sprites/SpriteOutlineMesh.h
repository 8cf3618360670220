#pragma once
// The tight mesh of a sprite: the texture's pixels under the sprite's
// rectangle traced, simplified and tessellated into the mesh data.
#include <cstdint>
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class SharedMeshData;
class Texture2D;

// offset: the sprite's pivot offset; pixelsToUnits scales the positions.
// Writes uvTransformOut once the rectangle is accepted and boundsOut (the
// outline's bounding rectangle, in pixels of the whole-pixel rectangle)
// once the pixels were read; appends the sub-mesh, empty when nothing was
// traced. Does nothing without a texture, for a rectangle starting outside
// it, or (with an error) when its pixels cannot be read.
void GenerateSpriteOutlineMesh(const PPtr<Texture2D>& texture, const Rectf& rect, const Vector2f& offset, uint32_t extrude, float pixelsToUnits,
    SharedMeshData& mesh, Rectf& boundsOut, Vector4f& uvTransformOut);
