/*
 * Describes the rating classes to the script runtime, giving each its script name, its fields with
 * their flags and its callable methods. RegisterRatingScreens is the entry point: it registers the
 * two settings classes first, then the star row, the prompt and its four buttons. A field or
 * method added to one of these classes needs its own entry here to be registered too.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/FrontEnd/FrontEndScreensRegistration.h"
#include "Scripts/Game/FrontEnd/Rating/RatePrompt.h"
#include "Scripts/Game/FrontEnd/Rating/RatingSettings.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    namespace
    {
        // For values set from outside the code, such as references, texts and thresholds.
        constexpr uint32_t kRatingSetting = kFieldPublic;
        // For values that are read again at run time: the prompt's two flags come from PlayerPrefs
        // at each check, so they are kept out of the serialized data. They are registered as
        // private although the C++ members are public.
        constexpr uint32_t kRatingRunTime = kFieldPrivate | kFieldNotSerialized;

        // The settings classes hold data and plain getters, so neither entry asks for message
        // methods.
        void RegisterRatingSettings(ScriptRegistration& r, const char* ns)
        {
            r.Class<StoreLinkSettings>(ns, "StoreLinkSettings")
                .TARVO_FIELD(StoreLinkSettings, version, kRatingSetting)
                .TARVO_FIELD(StoreLinkSettings, identifierA, kRatingSetting)
                .TARVO_FIELD(StoreLinkSettings, identifierC, kRatingSetting)
                .TARVO_FIELD(StoreLinkSettings, identifierB, kRatingSetting)
                .TARVO_FIELD(StoreLinkSettings, sharePrefix, kRatingSetting)
                .TARVO_FIELD(StoreLinkSettings, shareSuffix, kRatingSetting)
                .TARVO_FIELD(StoreLinkSettings, firstFlag, kRatingSetting)
                .TARVO_FIELD(StoreLinkSettings, secondFlag, kRatingSetting)
                .TARVO_METHOD(StoreLinkSettings, GetLinkA)
                .TARVO_METHOD(StoreLinkSettings, GetLinkB)
                .TARVO_METHOD(StoreLinkSettings, GetLinkC)
                .TARVO_METHOD(StoreLinkSettings, GetStoreLink)
                .TARVO_METHOD(StoreLinkSettings, GetShareText);
            // RatePrompt reads these fields directly: the threshold to choose between its two
            // parts, the three texts to build the feedback link.
            r.Class<FeedbackSettings>(ns, "FeedbackSettings")
                .TARVO_FIELD(FeedbackSettings, ratingThreshold, kRatingSetting)
                .TARVO_FIELD(FeedbackSettings, firstText, kRatingSetting)
                .TARVO_FIELD(FeedbackSettings, secondText, kRatingSetting)
                .TARVO_FIELD(FeedbackSettings, thirdText, kRatingSetting);
        }
    }

    void RegisterRatingScreens(ScriptRegistration& r, const char* ns)
    {
        RegisterRatingSettings(r, ns);
        // The event is registered through its add and remove methods; the RatingChanged root that
        // holds the handlers has no entry. Awake is not listed by name either, unlike the methods
        // below.
        r.Class<RatingBar>(ns, "RatingBar")
            .TARVO_FIELD(RatingBar, stars, kRatingSetting)
            .MessageMethods()
            .TARVO_METHOD(RatingBar, ResetStars)
            .TARVO_METHOD(RatingBar, SetRating)
            .TARVO_METHOD(RatingBar, SetStarAlpha)
            .TARVO_METHOD(RatingBar, add_RatingChanged)
            .TARVO_METHOD(RatingBar, remove_RatingChanged);
        // Start and OnDestroy have no named entry, and neither do the Instance root and the
        // private Handler, which serve only the C++ side. Show and Hide are listed although they
        // just forward to SetVisible, so each can be called by its own name.
        r.Class<RatePrompt>(ns, "RatePrompt")
            .TARVO_FIELD(RatePrompt, storeLinks, kRatingSetting)
            .TARVO_FIELD(RatePrompt, feedback, kRatingSetting)
            .TARVO_FIELD(RatePrompt, storePart, kRatingSetting)
            .TARVO_FIELD(RatePrompt, feedbackPart, kRatingSetting)
            .TARVO_FIELD(RatePrompt, prompt, kRatingSetting)
            .TARVO_FIELD(RatePrompt, shownFlag, kRatingRunTime)
            .TARVO_FIELD(RatePrompt, declinedFlag, kRatingRunTime)
            .TARVO_FIELD(RatePrompt, killThreshold, kRatingSetting)
            .MessageMethods()
            .TARVO_METHOD(RatePrompt, CheckKillCount)
            .TARVO_METHOD(RatePrompt, Decline)
            .TARVO_METHOD(RatePrompt, OnRatingChanged)
            .TARVO_METHOD(RatePrompt, SetVisible)
            .TARVO_METHOD(RatePrompt, Show)
            .TARVO_METHOD(RatePrompt, Hide)
            .TARVO_METHOD(RatePrompt, IsVisible)
            .TARVO_METHOD(RatePrompt, OpenStoreLink)
            .TARVO_METHOD(RatePrompt, SendFeedback)
            .TARVO_METHOD(RatePrompt, EscapeForLink);
        // Close, rate and feedback have one press method each and no engine callback, so a single
        // method entry is enough.
        r.Class<RatePromptCloseButton>(ns, "RatePromptCloseButton").TARVO_METHOD(RatePromptCloseButton, Close);
        r.Class<RatePromptRateButton>(ns, "RatePromptRateButton").TARVO_METHOD(RatePromptRateButton, Rate);
        r.Class<RatePromptFeedbackButton>(ns, "RatePromptFeedbackButton").TARVO_METHOD(RatePromptFeedbackButton, Send);
        // The toggle differs from the other three buttons: it has a label to fill in and an Update
        // that keeps the label current, hence the field entry and the message methods.
        r.Class<RatePromptToggle>(ns, "RatePromptToggle").TARVO_FIELD(RatePromptToggle, label, kRatingSetting).MessageMethods().TARVO_METHOD(RatePromptToggle, Toggle);
    }
}
