#pragma once
// The collision of two polygons, either of which may be rounded. Side faces
// that face each other within the total radius give a face manifold; when
// the clipped incident edge leaves no point within reach, the nearest
// corners meet as two circles.
#include <box2d/b2_collision.h>

class b2PolygonShape;

void CollideRoundedPolygons2D(b2Manifold* manifold, const b2PolygonShape* polygonA, const b2Transform& xfA,
    const b2PolygonShape* polygonB, const b2Transform& xfB);
