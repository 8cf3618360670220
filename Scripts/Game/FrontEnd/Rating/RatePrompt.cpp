/*
 * Ratings travel from the star row to the prompt through the class-wide RatingChanged event:
 * SetRating lights the stars and invokes it, and the prompt's handler picks the store or the
 * feedback part. The static entry points reach the panel and its settings through Instance, so a
 * prompt must have started before they are called. Two PlayerPrefs flags, shown and declined,
 * decide whether a later start may open the panel by itself.
 */
#include "Scripts/Game/FrontEnd/Rating/RatePrompt.h"

#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Networking/WWW.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/FrontEnd/Rating/RatingSettings.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> PromptText(const char* text) { return String::NewFromUTF8(text); }
    }

    // The handler list belongs to the class, not to one bar, so a rating on any bar reaches every
    // subscriber.
    void RatingBar::add_RatingChanged(const Ref<RatingHandler>& handler) { CombineAtomically(RatingChanged, handler); }
    void RatingBar::remove_RatingChanged(const Ref<RatingHandler>& handler) { RemoveAtomically(RatingChanged, handler); }

    void RatingBar::ResetStars()
    {
        for (int32_t i = 0; i < stars->GetLength(); ++i)
            SetStarAlpha((*stars)[i], 0.0f);
    }

    // The index is zero-based: 6 lights seven stars, and -1 lights none but is still reported.
    void RatingBar::SetRating(int32_t index)
    {
        for (int32_t i = 0; i < stars->GetLength(); ++i)
            SetStarAlpha((*stars)[i], i <= index ? 1.0f : 0.0f);
        if (const Ref<RatingHandler> handlers = RatingChanged.Get())
            handlers->Invoke(index);
    }

    // Only the alpha changes; the star keeps its tint and its object stays active.
    void RatingBar::SetStarAlpha(const Ref<GameObject>& star, float alpha)
    {
        Ref<TarvoUI::Graphic> graphic = star->GetComponent<TarvoUI::Graphic>();
        Color colour = graphic->get_color();
        colour.a = alpha;
        graphic->set_color(colour);
    }

    // Each call builds a new delegate. Removal still finds the earlier one because delegates
    // compare equal when target and method match.
    Ref<RatingBar::RatingHandler> RatePrompt::Handler() { return RatingBar::RatingHandler::Bind<&RatePrompt::OnRatingChanged>(RefTo(this)); }

    void RatePrompt::Start()
    {
        // Hide works through Instance, so this assignment has to come first.
        Instance = RefTo(this);
        Hide();
        // Removing before adding keeps the prompt subscribed once, so a rating is not handled
        // twice.
        RatingBar::remove_RatingChanged(Handler());
        RatingBar::add_RatingChanged(Handler());
        ButtonPresses::SetActive(storePart, false);
        ButtonPresses::SetActive(feedbackPart, false);
        // This comes last because the Hide above would close a panel that it had opened.
        CheckKillCount();
    }

    // The class-wide event outlives the prompt and would otherwise go on calling it.
    void RatePrompt::OnDestroy() { RatingBar::remove_RatingChanged(Handler()); }

    void RatePrompt::CheckKillCount()
    {
        Ref<String> shownKey = PromptText(GameTexts::kRatingShownKey);
        shownFlag = PlayerPrefs::GetInt(shownKey);
        declinedFlag = PlayerPrefs::GetInt(PromptText(GameTexts::kRatingDeclinedKey));
        const int32_t kills = PlayerPrefs::GetInt(PromptText(GameTexts::kLifetimeKillsKey));
        // The threshold is inclusive: with killThreshold 5, the fifth kill is enough. Either flag
        // blocks the opening whatever the kill count.
        if (shownFlag != 0 || declinedFlag != 0 || kills < killThreshold)
            return;
        SetVisible(true);
        // The flag is saved on opening rather than on an answer, so a player who quits without
        // choosing is not asked again.
        PlayerPrefs::SetInt(shownKey, 1);
        PlayerPrefs::Save();
    }

    void RatePrompt::Decline()
    {
        Hide();
        PlayerPrefs::SetInt(PromptText(GameTexts::kRatingDeclinedKey), 1);
        PlayerPrefs::Save();
    }

    void RatePrompt::OnRatingChanged(int32_t index)
    {
        // Each star is worth half a point: index 6 gives 3.5, index 9 gives 5 and index -1 gives
        // 0.
        const float rating = static_cast<float>(index + 1) * 0.5f;
        ButtonPresses::SetActive(prompt, true);
        // The two tests are opposites, so one part shows and the other hides; a rating equal to
        // the threshold goes to the store.
        ButtonPresses::SetActive(storePart, feedback->ratingThreshold <= rating);
        ButtonPresses::SetActive(feedbackPart, rating < feedback->ratingThreshold);
    }

    void RatePrompt::SetVisible(bool visible)
    {
        Debug::Log(Strings::Format(PromptText(GameTexts::kRatePromptVisibleLogFormat), visible));
        Instance->prompt->SetActive(visible);
    }

    // The state in the hierarchy counts, so a panel under an inactive parent reads as hidden.
    bool RatePrompt::IsVisible() { return Instance->prompt->get_activeInHierarchy(); }

    void RatePrompt::OpenStoreLink() { Application::OpenURL(Instance->storeLinks->GetStoreLink()); }

    void RatePrompt::SendFeedback()
    {
        Ref<FeedbackSettings> texts = Instance->feedback;
        // The three texts are escaped one by one and the joiners are added as they are, so the
        // link keeps its own separators while those typed in a text are encoded.
        const Ref<String> parts[] = { PromptText(GameTexts::kFeedbackLinkHead), EscapeForLink(texts->firstText), PromptText(GameTexts::kFeedbackFirstJoiner),
            EscapeForLink(texts->secondText), PromptText(GameTexts::kFeedbackSecondJoiner), EscapeForLink(texts->thirdText) };
        Ref<String> link = Strings::Concat(&parts[0], sizeof(parts) / sizeof(parts[0]));
        Debug::Log(Strings::Concat(PromptText(GameTexts::kFeedbackLinkLogPrefix), link));
        Application::OpenURL(link);
    }

    // EscapeURL turns a space into a plus and a real plus into %2b, so any plus left afterwards
    // stands for a space. The replacement must therefore follow the escaping: "a b+c" becomes
    // "a+b%2bc", then "a%20b%2bc".
    Ref<String> RatePrompt::EscapeForLink(const Ref<String>& text) { return Strings::Replace(WWW::EscapeURL(text), PromptText("+"), PromptText("%20")); }

    void RatePromptToggle::Update()
    {
        // A toggle without a label skips the query. One with a label asks every frame, so it also
        // follows changes made by the other buttons.
        if (label)
            label->set_text(PromptText(RatePrompt::IsVisible() ? GameTexts::kRatePromptShownLabel : GameTexts::kRatePromptHiddenLabel));
    }
}
