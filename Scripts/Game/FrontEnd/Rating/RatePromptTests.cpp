// The rate prompt's automatic opening, the rating's two parts, the star
// row, the store and feedback links and their escaping.
#include "Scripts/Game/FrontEnd/Rating/RatePrompt.h"
#include "Scripts/Game/FrontEnd/Rating/RatingSettings.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"

namespace FrontEndTests
{
    // Builds prompts and star rows in code, wired as a scene would wire them. The code under test
    // keeps its current prompt and its rating subscribers in class-wide roots, so the fixture also
    // has to clean up between tests.
    class RatePromptTest : public ScreensTest
    {
    protected:
        void TearDown() override
        {
            // Both roots outlive a single test; left set, they would hand the next one an old
            // prompt or an old subscriber.
            RatePrompt::Instance = Ref<RatePrompt>();
            RatingBar::RatingChanged = Ref<RatingBar::RatingHandler>();
            ScreensTest::TearDown();
        }

        Ref<RatePrompt> MakePrompt(int32_t killThreshold)
        {
            Ref<TE::GameObject> holder = MakeGameObject("RatePrompt");
            // The holder stays inactive while the fields are filled, because Start uses the panel
            // and both parts at once. Start itself runs with a later frame, which is why callers
            // step one frame before they check anything.
            holder->SetActive(false);
            Ref<RatePrompt> prompt = holder->AddComponent<RatePrompt>();
            prompt->prompt = MakeGameObject("PromptPanel");
            prompt->storePart = MakeGameObject("StorePart");
            prompt->feedbackPart = MakeGameObject("FeedbackPart");
            prompt->storeLinks = TE::ScriptableObject::CreateInstance<StoreLinkSettings>();
            prompt->feedback = TE::ScriptableObject::CreateInstance<FeedbackSettings>();
            prompt->killThreshold = killThreshold;
            holder->SetActive(true);
            return prompt;
        }

        Ref<RatingBar> MakeBar(int32_t starCount)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Stars");
            // Awake walks the stars array as soon as the holder becomes active, so the array must
            // be complete by then.
            holder->SetActive(false);
            Ref<RatingBar> bar = holder->AddComponent<RatingBar>();
            bar->stars = Array<Ref<TE::GameObject>>::New(starCount);
            // SetStarAlpha needs a Graphic on every star, so each is made as a UI image.
            for (int32_t i = 0; i < starCount; ++i)
                bar->stars->Set(i, UiImage(("Star" + std::to_string(i)).c_str())->get_gameObject());
            holder->SetActive(true);
            return bar;
        }

        static float Alpha(const Ref<TE::GameObject>& star) { return star->GetComponent<TarvoUI::Graphic>()->get_color().a; }
    };

    TEST_F(RatePromptTest, ThePromptOpensByItselfOnceAtTheKillThresholdUnlessDeclined)
    {
        struct Case
        {
            int32_t kills;
            int32_t declined;
            bool opens;
        };
        // Against a threshold of 5, the cases are one kill short, exactly enough, and far more
        // than enough with an earlier refusal that must win.
        for (const Case& c : { Case{ 4, 0, false }, Case{ 5, 0, true }, Case{ 50, 1, false } })
        {
            // Each case needs empty preferences, or the shown flag saved by the case with 5 kills
            // would keep the panel shut in the next one.
            FreshPreferences();
            SetPref(GameTexts::kLifetimeKillsKey, c.kills);
            if (c.declined != 0)
                SetPref(GameTexts::kRatingDeclinedKey, c.declined);
            Ref<RatePrompt> prompt = MakePrompt(5);
            Frames(1);
            EXPECT_EQ(c.opens, Active(prompt->prompt)) << c.kills;
            // The flag may be written only when the panel really opened; a start with too few
            // kills must not use up the single automatic prompt.
            EXPECT_EQ(c.opens ? 1 : 0, Pref(GameTexts::kRatingShownKey)) << c.kills;
            EXPECT_FALSE(Active(prompt->storePart));
            EXPECT_FALSE(Active(prompt->feedbackPart));
            DestroyAll();
            // The next start opens nothing; Show still does.
            Ref<RatePrompt> again = MakePrompt(5);
            Frames(1);
            // Each case stays shut for its own reason: 4 kills are still too few, 5 kills now meet
            // the shown flag, and 50 meet the declined flag.
            EXPECT_FALSE(Active(again->prompt)) << c.kills;
            RatePrompt::Show();
            EXPECT_TRUE(RatePrompt::IsVisible());
            DestroyAll();
        }
    }

    TEST_F(RatePromptTest, TheRatingShowsTheStoreOrTheFeedbackPartAndLightsItsStars)
    {
        // A threshold of 1000 with no kills recorded in the test keeps the prompt from opening by
        // itself, so what shows below comes from the rating.
        Ref<RatePrompt> prompt = MakePrompt(1000);
        Ref<RatingBar> bar = MakeBar(10);
        Frames(1);
        EXPECT_EQ(0.0f, Alpha((*bar->stars)[0])) << "the stars start dimmed";
        struct Case
        {
            int32_t index;
            bool store;
        };
        // Indexes 6 and 5 stand for 3.5 and 3.0 and sit on either side of the default feedback
        // threshold. Index -1 is a rating of 0 with no star lit, and 9 is the full 5.
        for (const Case& c : { Case{ 6, true }, Case{ 5, false }, Case{ -1, false }, Case{ 9, true } })
        {
            // Hiding first makes the check below prove that a rating reopens a closed panel.
            RatePrompt::Hide();
            bar->SetRating(c.index);
            EXPECT_TRUE(Active(prompt->prompt)) << c.index;
            EXPECT_EQ(c.store, Active(prompt->storePart)) << c.index;
            EXPECT_EQ(!c.store, Active(prompt->feedbackPart)) << c.index;
            for (int32_t i = 0; i < 10; ++i)
                EXPECT_EQ(i <= c.index ? 1.0f : 0.0f, Alpha((*bar->stars)[i])) << c.index << " star " << i;
        }
        // A prompt destroyed leaves the event: the next one handles a rating once.
        TE::Object::DestroyImmediate(prompt->get_gameObject());
        // DestroyImmediate runs OnDestroy before it returns. An empty event shows that the prompt
        // had subscribed once and that a newly built delegate removed that subscription.
        EXPECT_TRUE(RatingBar::RatingChanged.Get() == nullptr);
    }

    TEST_F(RatePromptTest, LinksAreEscapedWithSpacesAsPercentTwentyAndBuiltFromTheSettings)
    {
        EXPECT_EQ("two%20words", Utf8(RatePrompt::EscapeForLink(Text("two words"))));
        EXPECT_EQ("a%2bb", Utf8(RatePrompt::EscapeForLink(Text("a+b")))) << "a plus sign stays the engine's escape";

        Ref<StoreLinkSettings> links = TE::ScriptableObject::CreateInstance<StoreLinkSettings>();
        EXPECT_EQ(std::string(GameTexts::kStoreLinkPrefixA) + GameTexts::kStoreIdentifierA, Utf8(links->GetStoreLink()));
        links->identifierA = Text("");
        EXPECT_EQ(GameTexts::kStoreDefaultLinkA, Utf8(links->GetLinkA()));
        EXPECT_EQ(std::string(GameTexts::kSharePrefix) + GameTexts::kStoreDefaultLinkA + GameTexts::kShareSuffix, Utf8(links->GetShareText()));

        Ref<RatePrompt> prompt = MakePrompt(1000);
        // Start has to run first, since SendFeedback takes its texts from Instance.
        Frames(1);
        prompt->feedback->firstText = Text("Hi there");
        prompt->feedback->secondText = Text("1+1");
        prompt->feedback->thirdText = Text("bye");
        // The capture must begin before the call, because the finished link is checked through the
        // message logged just before it is opened.
        LogCapture log;
        RatePrompt::SendFeedback();
        // The expected link has only the texts escaped, with head and joiners unchanged; "1+1"
        // shows that a plus inside a text arrives as %2b and not as a space.
        const std::string link = std::string(GameTexts::kFeedbackLinkHead) + "Hi%20there" + GameTexts::kFeedbackFirstJoiner + "1%2b1" +
            GameTexts::kFeedbackSecondJoiner + "bye";
        EXPECT_TRUE(log.ExpectMessage(GameTexts::kFeedbackLinkLogPrefix + link, kLogTypeLog));
    }
}
