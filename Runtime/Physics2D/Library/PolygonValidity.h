#pragma once
// Whether the library can build a polygon from the points: its polygon
// set-up asserts (and aborts) on anything this refuses.
#include <box2d/b2_math.h>

bool IsValidPolygon(const b2Vec2* points, int32 count, float weldToleranceSquared);
