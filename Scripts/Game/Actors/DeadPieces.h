#pragma once
// A dead character's sprites broken off as physics pieces: each is detached,
// gets a sphere collider and a rigid body (the one its object already has,
// if any) on the dead-pieces layer (angular drag 1, rotation frozen about x
// and y), is pushed by a random unit vector x 100 plus the last hit's force
// x 10, and turns red.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class SpriteRenderer;
}

namespace TarvoGame::DeadPieces
{
    constexpr float kPushForce = 100.0f;
    constexpr float kHitForceFactor = 10.0f;
    constexpr float kAngularDrag = 1.0f;

    // The dead-pieces layer, looked up by its name.
    int32_t Layer();
    void BreakOff(const Ref<TarvoEngine::SpriteRenderer>& sprite, int32_t layer, TarvoEngine::Vector3 lastHitForce);
}
