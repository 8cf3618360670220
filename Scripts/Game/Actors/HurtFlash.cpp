/*
 * The flash runs as a coroutine that alternates two colour passes with timed waits, handing
 * control back to the engine at each wait. The exemption tag is built once, and both passes test
 * the sprites against it. White is written outright and no earlier tint is remembered, so a sprite
 * that was tinted before the flash ends up white.
 */
#include "Scripts/Game/Actors/HurtFlash.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/GameTexts.h"

namespace TarvoGame::HurtFlash
{
    using namespace TarvoEngine;

    namespace
    {
        void Colour(const Ref<Array<Ref<SpriteRenderer>>>& sprites, const Ref<String>& exemptTag, Color colour)
        {
            for (Ref<SpriteRenderer> sprite : sprites)
                if (!sprite->CompareTag(exemptTag))
                    sprite->set_color(colour);
        }
    }

    // The parameters live in the coroutine's frame, so they are taken by value.
    Ref<IEnumerator> Run(Ref<Array<Ref<SpriteRenderer>>> sprites, float redSeconds)
    {
        Ref<String> exemptTag = String::NewFromUTF8(GameTexts::kFlashExemptTag);
        for (int32_t phase = 0; phase < kPhases; ++phase)
        {
            Colour(sprites, exemptTag, Color::get_red());
            co_yield New<WaitForSeconds>(redSeconds);
            Colour(sprites, exemptTag, Color::get_white());
            // The fifth white wait runs too: with redSeconds 0.1 the waits add up to 5 x (0.1 +
            // 0.033) = 0.665 s.
            co_yield New<WaitForSeconds>(kWhiteSeconds);
        }
    }
}
