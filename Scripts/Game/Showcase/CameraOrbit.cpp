/*
 * Turns by speed times frame time, 0.6 degrees for 0.02 s at 30, and skips a null pivot.
 */
#include "Scripts/Game/Showcase/CameraOrbit.h"

#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void CameraOrbit::Update()
    {
        if (OrbitOn && pivot)
            get_transform()->RotateAround(pivot->get_position(), Vector3(0, 1, 0), speed * Time::get_deltaTime());
    }
}
