#pragma once
// Small scene utilities: an enemy regenerator, a timed destroyer, three
// activators that show or hide an object (by the rate prompt's declined
// preference, by chance, by a character's flag), a start-up preview
// opener, a start-up logger of the
// connected controllers, and a test panel that keeps four preferences (its
// drawing waits for the immediate-mode GUI layout).
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // Heals its enemy by healAmount each time the timer exceeds healInterval.
    class EnemyRegenerator : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EnemyRegenerator, TarvoEngine::MonoBehaviour, "EnemyRegenerator", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        bool active = true;
        float healInterval = 5.0f;
        int32_t healAmount = 10;
        float healTimer = 0.0f;
        Ref<TarvoEngine::GameObject> enemyObject;
    };

    class DestroyAfterDelay : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(DestroyAfterDelay, TarvoEngine::MonoBehaviour, "DestroyAfterDelay", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float delay = 0.0f;
        Ref<TarvoEngine::Object> target;
    };

    class HideIfRatingDeclined : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(HideIfRatingDeclined, TarvoEngine::MonoBehaviour, "HideIfRatingDeclined", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::GameObject> target;
    };

    // The target is shown on one start in oneIn.
    class RandomActivator : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RandomActivator, TarvoEngine::MonoBehaviour, "RandomActivator", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        Ref<TarvoEngine::GameObject> target;
        int32_t oneIn = 3;
    };

    // Hides the target unless the character's flag preference is set.
    class HideUnlessCharacterFlag : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(HideUnlessCharacterFlag, TarvoEngine::MonoBehaviour, "HideUnlessCharacterFlag", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        int32_t characterIndex = 0;
        Ref<TarvoEngine::GameObject> target;
    };

    // When invokeOnStart is set, opens the target's screenshot preview
    // through its PreviewOpener's "Open", called by name after 0 seconds.
    class InvokeOnObject : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(InvokeOnObject, TarvoEngine::MonoBehaviour, "InvokeOnObject", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        bool invokeOnStart = false;
        Ref<TarvoEngine::GameObject> targetObject;
    };

    class JoystickNameLogger : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(JoystickNameLogger, TarvoEngine::MonoBehaviour, "JoystickNameLogger", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };

    // Saves its defaults when the text key is missing, then loads; any key
    // or button pressed reloads. Its panel, 450 x 400 in the screen's
    // middle, edits the four values and saves each change.
    class PrefsTestPanel : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PrefsTestPanel, TarvoEngine::MonoBehaviour, "PrefsTestPanel", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        static constexpr float kDefaultFloat = 100.0f;
        static constexpr int32_t kDefaultInt = 123;

        void Ctor() { textValue = String::NewFromUTF8(GameTexts::kTestPanelDefaultText); }
        void Start();
        void Update();
        void OnGUI();
        void Save();
        void Load();
        // The panel's area on a screen of that size (halves truncated).
        static TarvoEngine::Rect PanelArea(int32_t screenWidth, int32_t screenHeight);
        // The heading on the platform of that identifier.
        static Ref<String> Heading(int32_t platform);

        float floatValue = kDefaultFloat;
        bool boolValue = true;
        int32_t intValue = kDefaultInt;
        Ref<String> textValue;
    };
}
