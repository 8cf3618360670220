#pragma once
// Sprite outlines cut into triangles: outlines and holes together under the
// non-zero winding rule, shared corners merged into one vertex.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineTracer.h"

// Without paths the outputs are left as they are; otherwise they are
// replaced by the triangles (counter-clockwise, three indices each) and
// their vertices, rounded to whole pixels when asked. A failed tessellation,
// or one needing more vertices than 16-bit indices reach, leaves them empty.
void TessellateSpriteOutlines(const SpriteOutlinePaths& paths, dynamic_array<Vector2f>& vertices, dynamic_array<uint16_t>& indices, bool round);
