#pragma once
// The built-in primitives: a GameObject with a mesh filter holding a built-in
// mesh, a fitting collider and a renderer with the default material.
#include <cstdint>

class GameObject;

enum PrimitiveKind : int32_t
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5
};

// Null for an unknown kind. Steps whose module is not installed are skipped:
// the GameObject still comes, with what could be made.
GameObject* CreatePrimitive(int32_t kind);
