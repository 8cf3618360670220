// The title's pages on the manual clock with scripted taps, the text
// outline's copies around the text, the blink's colours over time and the
// random sprite pair's shared index.
#include <set>
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Game/FrontEnd/Title/TextOutline.h"
#include "Scripts/Game/FrontEnd/Title/TitleScreen.h"

namespace FrontEndTests
{
    // Fixture for the title's components. Scripts are built on inactive objects, given their
    // fields and then activated, and time moves only by the frames a case runs, so waits can be
    // checked to within a few frames.
    class TitleTest : public ScreensTest
    {
    protected:
        // Adds an engine component by its native type record and returns its script wrapper as S.
        // S may be a base of the record's type: the tap prompt asks for a Renderer and gets a
        // sprite renderer.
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
            // Kept inactive while the fields are filled, because Start writes to pageText at once
            // and must not run before it is assigned.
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
            // Only the frame of the press counts as a tap; the frame with the button up lets the
            // next call make a new press.
            m_Input->SetKeyState(kFirstMouseButtonKey, true);
            Frames(1);
            m_Input->SetKeyState(kFirstMouseButtonKey, false);
            Frames(1);
        }

        static std::string PageOf(const Ref<TitleScreen>& title) { return Utf8(title->pageText->get_text()); }
        // No scenes are in the build settings here, so the attempt to load the menu shows itself
        // as this error.
        static constexpr const char* kMenuLoad =
            "Scene with build index: 1 couldn't be loaded because it has not been added to the build settings.\nTo add a scene to the build settings use the menu "
            "File->Build Settings...";
    };

    // Walks the whole title in 0.02 s frames, with taps both inside and after each wait for a tap,
    // and checks that the early ones are ignored.
    TEST_F(TitleTest, TapsAdvanceOnePageEachAfterTheirWaitsAndThenTheMenuLoads)
    {
        LogCapture log(LogCapture::kAllowErrors);
        Ref<TitleScreen> title = MakeTitle({ "First", "Second" });
        Frames(1);
        EXPECT_EQ("", PageOf(title));
        Tap();
        EXPECT_TRUE(title->tapPrompt->get_enabled()) << "no tap counts in the first half second";
        // 25 frames are 0.5 s, which together with the tap before them outlasts the first wait.
        Frames(25);
        Tap();
        EXPECT_FALSE(title->tapPrompt->get_enabled());
        EXPECT_EQ("First", PageOf(title)) << "the first page at once";
        // This press comes 0.04 s after the page appeared, well inside its 0.25 s wait.
        Tap();
        EXPECT_EQ("First", PageOf(title)) << "a page waits a quarter second";
        // Brings the time since the first page to about 0.3 s, past its wait.
        Frames(12);
        // Held down for many frames: one page.
        m_Input->SetKeyState(kFirstMouseButtonKey, true);
        // 0.6 s also outlasts the second page's wait, so a held button mistaken for a new press
        // would move past that page and load the menu.
        Frames(30);
        m_Input->SetKeyState(kFirstMouseButtonKey, false);
        EXPECT_EQ("Second", PageOf(title));
        // Another 0.26 s with the button up; the page's wait is over, and the next tap is a fresh
        // press that ends the last page.
        Frames(13);
        Tap();
        EXPECT_EQ(0u, log.GetMessages().size()) << "the menu loads half a second after the last tap";
        // The tap's release frame and these 24 make 0.5 s since the press, the length of the load
        // wait.
        Frames(24);
        EXPECT_TRUE(log.ExpectMessage(kMenuLoad, kLogTypeError));
    }

    // The empty array must skip the page loop without reading an entry, yet keep the load wait.
    TEST_F(TitleTest, WithoutPagesTheFirstTapLoadsTheMenuHalfASecondLater)
    {
        LogCapture log(LogCapture::kAllowErrors);
        MakeTitle({});
        // 0.6 s, past the first wait of 0.5 s.
        Frames(30);
        Tap();
        // With the release frame this is 0.46 s after the press, just too early for the load; the
        // four frames further on bring it to 0.54 s.
        Frames(22);
        EXPECT_EQ(0u, log.GetMessages().size());
        Frames(4);
        EXPECT_TRUE(log.ExpectMessage(kMenuLoad, kLogTypeError));
    }

    namespace
    {
        // The main camera's mapping in these cases: a world unit is 100
        // screen pixels, the depth kept; the screen's size is the case's.
        int32_t s_OutlineScreenWidth = 0, s_OutlineScreenHeight = 0;
        // The inverse of the function below, so a position projected both ways comes back
        // unchanged except for the offset added in between.
        void OutlineWorldToScreen(ScriptObject*, Vector3f* world, Vector3f* screen) { *screen = Vector3f(world->x * 100.0f, world->y * 100.0f, world->z); }
        void OutlineScreenToWorld(ScriptObject*, Vector3f* screen, Vector3f* world) { *world = Vector3f(screen->x / 100.0f, screen->y / 100.0f, screen->z); }
        int32_t OutlineScreenWidth() { return s_OutlineScreenWidth; }
        int32_t OutlineScreenHeight() { return s_OutlineScreenHeight; }
    }

    // Runs the outline for one frame at several screen sizes and compares each copy's text,
    // colour, place and material with values worked out by hand.
    TEST_F(TitleTest, TheOutlineCopiesSurroundTheTextBehindItAndDoubleOnlyBeyondTheThreshold)
    {
        // These doubles replace the camera's projection and the screen's size, so the expected
        // positions follow from plain arithmetic.
        ScopedInternalCallDouble<void(ScriptObject*, Vector3f*, Vector3f*)> toScreen{
            "TarvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", &OutlineWorldToScreen };
        ScopedInternalCallDouble<void(ScriptObject*, Vector3f*, Vector3f*)> toWorld{
            "TarvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(TarvoEngine.Camera,TarvoEngine.Vector3&,TarvoEngine.Vector3&)", &OutlineScreenToWorld };
        ScopedInternalCallDouble<int32_t()> width{ "TarvoEngine.Screen::get_width()", &OutlineScreenWidth };
        ScopedInternalCallDouble<int32_t()> height{ "TarvoEngine.Screen::get_height()", &OutlineScreenHeight };
        Ref<TE::GameObject> camera = MakeGameObject("Main Camera");
        // LateUpdate asks for Camera::get_main, so the scene needs a camera tagged as the main
        // one.
        camera->set_tag(Text("MainCamera"));
        camera->AddComponent<TE::Camera>();

        // One material for the text in each case; the copies are expected to clone it, not share
        // it.
        Material* shared = static_cast<Material*>(Object::Produce(&TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
        shared->Reset();
        const struct
        {
            int32_t width, height;
            bool doubling;
            // The expected offset in pixels for an outlineSize of 4. The sizes straddle the
            // default threshold of 1024: exactly 1024 stays at 4, 1025 on either side gives 8, and
            // the last case shows that the flag is needed too.
            float length;
        } cases[] = { { 800, 600, true, 4.0f }, { 1024, 1024, true, 4.0f }, { 1025, 600, true, 8.0f }, { 600, 1025, true, 8.0f }, { 1025, 1025, false, 4.0f } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
            s_OutlineScreenWidth = c.width;
            s_OutlineScreenHeight = c.height;
            Ref<TE::GameObject> object = MakeGameObject("TitleText");
            // Inactive until the outline's settings and the text's material are in place, since
            // Start clones that material.
            object->SetActive(false);
            object->get_transform()->set_position(TE::Vector3(1.0f, 2.0f, 5.0f));
            Ref<TE::TextMesh> text = NativeComponent<TE::TextMesh>(object, TypeRecords::TextMesh);
            text->set_text(Text("Tarvo"));
            text->set_fontSize(40);
            text->set_color(TE::Color(1.0f, 1.0f, 1.0f, 0.5f));
            Ref<TE::Renderer> own = object->GetComponent<TE::Renderer>();
            own->set_sharedMaterial(As<TE::Material>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(shared)))));
            Ref<TextOutline> outline = object->AddComponent<TextOutline>();
            outline->outlineSize = 4.0f;
            outline->doubleOnLargeScreens = c.doubling;
            object->SetActive(true);
            // One frame is enough: Start makes the copies and LateUpdate places them.
            Frames(1);

            Ref<TE::Transform> transform = object->get_transform();
            ASSERT_EQ(TextOutline::kCopies, transform->get_childCount());
            std::set<ScriptObject*> materials;
            for (int32_t i = 0; i < TextOutline::kCopies; ++i)
            {
                Ref<TE::Transform> child = transform->GetChild(i);
                Ref<TE::TextMesh> copy = child->GetComponent<TE::TextMesh>();
                EXPECT_EQ("Tarvo", Utf8(copy->get_text()));
                EXPECT_EQ(40, copy->get_fontSize());
                // A byte cannot hold 0.5 exactly (128/255 is about 0.502), hence the loose
                // tolerance around 0.25.
                EXPECT_NEAR(0.25f, copy->get_color().a, 0.01f) << "the text's alpha squared (colours are stored in bytes)";
                EXPECT_FLOAT_EQ(0.0f, copy->get_color().r);
                const TE::Vector3 at = child->get_position();
                // For copy 1, direction (1, 1), and a length of 4: x is 1 world unit, 100 pixels,
                // moved to 104 and so back to 1.04.
                EXPECT_NEAR(1.0f + TextOutline::kDirections[i][0] * c.length / 100.0f, at.x, 1e-5f) << i;
                EXPECT_NEAR(2.0f + TextOutline::kDirections[i][1] * c.length / 100.0f, at.y, 1e-5f) << i;
                EXPECT_NEAR(5.1f, at.z, 1e-5f) << "just behind the text";
                materials.insert(child->GetComponent<TE::Renderer>()->get_sharedMaterial().GetObject());
            }
            // The text's own material joins the set, so a copy that still used it would leave
            // fewer than nine entries.
            materials.insert(ToScriptObject(Scripting::GetScriptingWrapper(shared)));
            EXPECT_EQ(size_t(TextOutline::kCopies + 1), materials.size()) << "each copy draws with a material of its own";
            // Removed at once, so that its outline does not keep running during the next case's
            // frames.
            TE::Object::DestroyImmediate(object);
        }
        // Destroyed last, after the objects whose renderers used it.
        DestroySingleObject(shared);
    }

    // Samples the sprite's alpha before, during and after the blink, using the component's
    // defaults: 3.5 s of delay, then 1.5 s of blinking.
    TEST_F(TitleTest, TheBlinkIsSteadyThenFadesEveryTwoTenthsThenSteadyWhite)
    {
        Ref<TE::GameObject> object = MakeGameObject("Prompt");
        Ref<TE::SpriteRenderer> sprite = NativeComponent<TE::SpriteRenderer>(object, TypeRecords::SpriteRenderer);
        object->AddComponent<FrontEnd::SpriteBlink>();
        const float start = TE::Time::get_time();
        // Runs the clock up to a moment counted from the start, so frame rounding does not add up
        // over many samples. Times must be asked for in rising order.
        auto alphaAt = [&](float seconds) {
            RunFor(start + seconds - TE::Time::get_time(), 0.01);
            return sprite->get_color().a;
        };
        EXPECT_FLOAT_EQ(1.0f, alphaAt(3.4f));
        float lowest = 1.0f;
        // Stays inside the blink, which lasts from 3.5 to 5.0 s. A full fade out and back takes
        // 0.2 s, so steps of 0.01 s pass close to its lowest point several times.
        for (float t = 3.6f; t < 4.9f; t += 0.01f)
            lowest = std::min(lowest, alphaAt(t));
        EXPECT_LT(lowest, 0.1f) << "blinking";
        // After 5.0 s both colours are opaque white again, so the alpha is 1 wherever the fade
        // stands.
        EXPECT_FLOAT_EQ(1.0f, alphaAt(5.2f));
        EXPECT_FLOAT_EQ(1.0f, sprite->get_color().r);
    }

    // The first array holds a single sprite, so index 0 is the only one valid for both.
    TEST_F(TitleTest, ThePairDrawsBelowTheShorterArray)
    {
        // Repeated because the draw is random: choosing over the longer array would still hit
        // "one" a third of the time, but eight times running only about once in 6561.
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
