/*
 * Drives two displays from their start callbacks and, for the sprite, from each frame. Start
 * caches the renderer that Update needs and launches a coroutine which later replaces the two
 * colours Update blends, while the counter texts are filled once and not refreshed.
 */
#include "Scripts/Game/Effects/Scene/DisplayScripts.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void Effects::SpriteBlink::Start()
    {
        spriteRenderer = GetComponent<SpriteRenderer>();
        StartCoroutine(SettleColours());
    }

    Ref<IEnumerator> Effects::SpriteBlink::SettleColours()
    {
        // Until this wait ends, Update blends the colours the component was set up with.
        co_yield New<WaitForSeconds>(blinkTime);
        colorA = Color(1, 1, 1, 1);
        colorB = Color(1, 1, 1, 0);
    }

    void Effects::SpriteBlink::Update()
    {
        // Without a sprite or a period there is nothing to blink.
        if (!spriteRenderer || period <= 0.0f)
            return;
        // PingPong runs between 0 and `period`, so the division below gives a blend of 0 to 1:
        // with 0.1, a time of 0.15 gives 0.05, half of each colour.
        const float t = Mathf::PingPong(Time::get_time(), period);
        spriteRenderer->set_color(Color::Lerp(colorA, colorB, t / period));
    }

    namespace
    {
        void ShowCounter(const Ref<TarvoUI::Text>& text, const char* key)
        {
            if (text)
                text->set_text(Strings::Format(String::NewFromUTF8(GameTexts::kPrefsCounterFormat), PlayerPrefs::GetInt(String::NewFromUTF8(key))));
        }
    }

    void PrefsCounterText::Start()
    {
        ShowCounter(textA, GameTexts::kLifetimeKillsKey);
        ShowCounter(textB, GameTexts::kLifetimeFreedPrisonersKey);
    }
}
