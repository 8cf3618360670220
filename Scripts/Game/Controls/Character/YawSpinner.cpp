/*
 * Yaws its object by turnPerFrame each Update: 1.75 degrees make 105 a second at 60 frames.
 */
#include "Scripts/Game/Controls/Character/YawSpinner.h"

#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    void YawSpinner::Update()
    {
        get_transform()->Rotate(0, turnPerFrame, firstSetting * 0 * TarvoEngine::Time::get_deltaTime(), TarvoEngine::Space::World);
    }
}
