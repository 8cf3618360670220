#pragma once
// The hurt flash of the player and the sidekicks: five times over, the
// sprites given (taken once, when it starts) turn red for redSeconds, then
// white for 0.033 s; sprites carrying the flash-exempt tag keep their colour.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"

class IEnumerator;

namespace TarvoEngine
{
    class SpriteRenderer;
}

namespace TarvoGame::HurtFlash
{
    constexpr int32_t kPhases = 5;
    constexpr float kWhiteSeconds = 0.033f;

    // A coroutine for StartCoroutine.
    Ref<IEnumerator> Run(Ref<Array<Ref<TarvoEngine::SpriteRenderer>>> sprites, float redSeconds);
}
