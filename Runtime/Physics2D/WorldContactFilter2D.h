#pragma once
// Which pairs of 2D colliders may touch, asked by the library for every new
// pair of overlapping fixtures and for re-filtered contacts. It replaces the
// library's category and group filtering: the colliders' enabled state, the
// body types, triggers and the layer collision matrix decide. Main thread,
// inside the world step: it must not create or destroy anything.
#include <cstdint>
#include <box2d/b2_world_callbacks.h>

class Physics2DSettings;

class WorldContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// True when the matrix row of layer1 has the bit of layer2 clear. Layers
// outside 0..31 log an error and collide.
bool GetIgnoreLayerCollision(const Physics2DSettings& settings, int32_t layer1, int32_t layer2);
