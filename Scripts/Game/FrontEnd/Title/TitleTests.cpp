// The title's pages on the manual clock with scripted taps, the blink's
// colours over time and the random sprite pair's shared index.
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/FrontEnd/Title/TitleScreen.h"

namespace FrontEndTests
{
    class TitleTest : public ScreensTest
    {
    protected:
        template<class S>
        Ref<S> NativeComponent(const Ref<TE::GameObject>& object, const TypeRecord& type)
        {
            GameObject& native = *static_cast<GameObject*>(Scripting::GetWrapperNativePtr(ToScriptingObject(object.GetObject())));
            Object* component = AddComponent(native, &type, nullptr, nullptr);
            return As<S>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(component))));
        }

        Ref<TitleScreen> MakeTitle(std::initializer_list<const char*> pages)
        {
            Ref<TE::GameObject> object = MakeGameObject("Title");
            object->SetActive(false);
            Ref<TitleScreen> title = object->AddComponent<TitleScreen>();
            title->pageText = NativeComponent<TE::TextMesh>(MakeGameObject("PageText"), TypeRecords::TextMesh);
            title->tapPrompt = NativeComponent<TE::Renderer>(MakeGameObject("TapPrompt"), TypeRecords::SpriteRenderer);
            title->pages = Array<Ref<String>>::New(static_cast<int32_t>(pages.size()));
            int32_t i = 0;
            for (const char* page : pages)
                title->pages->Set(i++, Text(page));
            object->SetActive(true);
            return title;
        }

        // The primary button down for one 0.02 s frame, then up for one.
        void Tap()
        {
            m_Input->SetKeyState(kFirstMouseButtonKey, true);
            Frames(1);
            m_Input->SetKeyState(kFirstMouseButtonKey, false);
            Frames(1);
        }

        static std::string PageOf(const Ref<TitleScreen>& title) { return Utf8(title->pageText->get_text()); }
        static constexpr const char* kMenuLoad =
            "Scene with build index: 1 couldn't be loaded because it has not been added to the build settings.\nTo add a scene to the build settings use the menu "
            "File->Build Settings...";
    };

    TEST_F(TitleTest, TapsAdvanceOnePageEachAfterTheirWaitsAndThenTheMenuLoads)
    {
        LogCapture log(LogCapture::kAllowErrors);
        Ref<TitleScreen> title = MakeTitle({ "First", "Second" });
        Frames(1);
        EXPECT_EQ("", PageOf(title));
        Tap();
        EXPECT_TRUE(title->tapPrompt->get_enabled()) << "no tap counts in the first half second";
        Frames(25);
        Tap();
        EXPECT_FALSE(title->tapPrompt->get_enabled());
        EXPECT_EQ("First", PageOf(title)) << "the first page at once";
        Tap();
        EXPECT_EQ("First", PageOf(title)) << "a page waits a quarter second";
        Frames(12);
        // Held down for many frames: one page.
        m_Input->SetKeyState(kFirstMouseButtonKey, true);
        Frames(30);
        m_Input->SetKeyState(kFirstMouseButtonKey, false);
        EXPECT_EQ("Second", PageOf(title));
        Frames(13);
        Tap();
        EXPECT_EQ(0u, log.GetMessages().size()) << "the menu loads half a second after the last tap";
        Frames(24);
        EXPECT_TRUE(log.ExpectMessage(kMenuLoad, kLogTypeError));
    }

    TEST_F(TitleTest, WithoutPagesTheFirstTapLoadsTheMenuHalfASecondLater)
    {
        LogCapture log(LogCapture::kAllowErrors);
        MakeTitle({});
        Frames(30);
        Tap();
        Frames(22);
        EXPECT_EQ(0u, log.GetMessages().size());
        Frames(4);
        EXPECT_TRUE(log.ExpectMessage(kMenuLoad, kLogTypeError));
    }

    TEST_F(TitleTest, TheBlinkIsSteadyThenFadesEveryTwoTenthsThenSteadyWhite)
    {
        Ref<TE::GameObject> object = MakeGameObject("Prompt");
        Ref<TE::SpriteRenderer> sprite = NativeComponent<TE::SpriteRenderer>(object, TypeRecords::SpriteRenderer);
        object->AddComponent<FrontEnd::SpriteBlink>();
        const float start = TE::Time::get_time();
        auto alphaAt = [&](float seconds) {
            RunFor(start + seconds - TE::Time::get_time(), 0.01);
            return sprite->get_color().a;
        };
        EXPECT_FLOAT_EQ(1.0f, alphaAt(3.4f));
        float lowest = 1.0f;
        for (float t = 3.6f; t < 4.9f; t += 0.01f)
            lowest = std::min(lowest, alphaAt(t));
        EXPECT_LT(lowest, 0.1f) << "blinking";
        EXPECT_FLOAT_EQ(1.0f, alphaAt(5.2f));
        EXPECT_FLOAT_EQ(1.0f, sprite->get_color().r);
    }

    TEST_F(TitleTest, ThePairDrawsBelowTheShorterArray)
    {
        for (int32_t round = 0; round < 8; ++round)
        {
            Ref<TE::GameObject> object = MakeGameObject("Pair");
            object->SetActive(false);
            Ref<RandomSpritePair> pair = object->AddComponent<RandomSpritePair>();
            pair->firstTarget = NativeComponent<TE::SpriteRenderer>(MakeGameObject("A"), TypeRecords::SpriteRenderer);
            pair->secondTarget = NativeComponent<TE::SpriteRenderer>(MakeGameObject("B"), TypeRecords::SpriteRenderer);
            pair->firstSprites = Sprites({ "only" });
            pair->secondSprites = Sprites({ "one", "two", "three" });
            object->SetActive(true);
            Frames(1);
            EXPECT_EQ("one", SpriteName(pair->secondTarget->get_sprite()));
        }
    }
}
