#pragma once
// The layout the legacy particle emitter shares with its script class: the
// record of one explicitly emitted particle, built by the script side on
// its stack and read by the emitter. The script class checks its layout
// against this.
#include <cstddef>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

struct InternalEmitParticleArguments
{
    Vector3f pos;
    Vector3f velocity;
    float size;
    float energy;           // seconds to live
    ColorRGBAf color;
    float rotation;         // degrees
    float angularVelocity;  // degrees per second
};
static_assert(sizeof(InternalEmitParticleArguments) == 56 && offsetof(InternalEmitParticleArguments, color) == 32,
    "the emit record is 56 bytes, its colour at 32");
