#pragma once
// Display scripts: a sprite that blinks between two colours, and a text
// display of two lifetime counters stored in the preferences.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class SpriteRenderer;
}

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    namespace Effects
    {
        // Blinks from `colorA` to `colorB` and back every 2 × `period`
        // seconds of game time; `blinkTime` seconds after its start both
        // colours become opaque and clear white. Kept apart from the title
        // screen's sprite effect of the same name by its namespace.
        class SpriteBlink : public TarvoEngine::MonoBehaviour
        {
            TARVO_CLASS_NAMED(SpriteBlink, TarvoEngine::MonoBehaviour, "SpriteBlink", GameTexts::kEffectsNamespace, KitTexts::kGameImage)
        public:
            void Start();
            void Update();
            Ref<IEnumerator> SettleColours();

            TarvoEngine::Color colorA = TarvoEngine::Color(1, 1, 1, 1);
            TarvoEngine::Color colorB = TarvoEngine::Color(1, 1, 1, 0);
            float period = 0.1f;
            float blinkTime = 3.5f;
            Ref<TarvoEngine::SpriteRenderer> spriteRenderer;
        };
    }

    // Shows the lifetime kills in `textA` and the lifetime freed prisoners
    // in `textB` (either may be none) when it starts.
    class PrefsCounterText : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PrefsCounterText, TarvoEngine::MonoBehaviour, "PrefsCounterText", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoUI::Text> textA;
        Ref<TarvoUI::Text> textB;
    };
}
