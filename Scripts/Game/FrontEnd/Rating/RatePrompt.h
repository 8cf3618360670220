#pragma once
// "TarvoGame.RatePrompt": the panel that asks a player with enough lifetime
// kills, once per installation unless declined, to rate the game; a rating
// at or above the feedback threshold shows the store part, a lower one the
// feedback part. Its class-wide entry points work on the prompt that
// started last. "TarvoGame.RatingBar" is the row of stars that reports the
// chosen index; the four small buttons close, rate, send feedback and
// toggle the prompt.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoUI
{
    class Text;
}

namespace TarvoGame
{
    class FeedbackSettings;
    class StoreLinkSettings;

    class RatingBar : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RatingBar, TarvoEngine::MonoBehaviour, "RatingBar", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        using RatingHandler = Action<int32_t>;

        static void add_RatingChanged(const Ref<RatingHandler>& handler);
        static void remove_RatingChanged(const Ref<RatingHandler>& handler);

        // Every star dimmed, before the bar's first frame.
        void Awake() { ResetStars(); }
        void ResetStars();
        // Stars 0 to index lit, the rest dimmed; then the event.
        void SetRating(int32_t index);
        static void SetStarAlpha(const Ref<TarvoEngine::GameObject>& star, float alpha);

        Ref<Array<Ref<TarvoEngine::GameObject>>> stars;

        static inline StaticRef<RatingHandler> RatingChanged;
    };

    class RatePrompt : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RatePrompt, TarvoEngine::MonoBehaviour, "RatePrompt", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void OnDestroy();
        void CheckKillCount();
        void Decline();
        void OnRatingChanged(int32_t index);

        static void SetVisible(bool visible);
        static void Show() { SetVisible(true); }
        static void Hide() { SetVisible(false); }
        static bool IsVisible();
        static void OpenStoreLink();
        static void SendFeedback();
        // The engine's web escaping, with each space written "%20".
        static Ref<String> EscapeForLink(const Ref<String>& text);

        Ref<StoreLinkSettings> storeLinks;
        Ref<FeedbackSettings> feedback;
        Ref<TarvoEngine::GameObject> storePart;
        Ref<TarvoEngine::GameObject> feedbackPart;
        Ref<TarvoEngine::GameObject> prompt;
        int32_t shownFlag = 0;
        int32_t declinedFlag = 0;
        int32_t killThreshold = 0;

        static inline StaticRef<RatePrompt> Instance;

    private:
        Ref<RatingBar::RatingHandler> Handler();
    };

    class RatePromptCloseButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RatePromptCloseButton, TarvoEngine::MonoBehaviour, "RatePromptCloseButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Close() { RatePrompt::SetVisible(false); }
    };

    class RatePromptRateButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RatePromptRateButton, TarvoEngine::MonoBehaviour, "RatePromptRateButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Rate() { RatePrompt::OpenStoreLink(); }
    };

    class RatePromptFeedbackButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RatePromptFeedbackButton, TarvoEngine::MonoBehaviour, "RatePromptFeedbackButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Send() { RatePrompt::SendFeedback(); }
    };

    class RatePromptToggle : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RatePromptToggle, TarvoEngine::MonoBehaviour, "RatePromptToggle", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Toggle() { RatePrompt::SetVisible(!RatePrompt::IsVisible()); }
        void Update();

        Ref<TarvoUI::Text> label;
    };
}
