// The screenshot panel's manager: modes and their events, the preview's
// scale-in and scale-out, and the openers that reach it.
#include <cmath>
#include "Scripts/Game/Actors/Props/Utilities.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Panels/PanelTargets.h"
#include "Scripts/Game/Panels/PanelTestSupport.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Graphics/Image.h"

namespace PanelManagerTests
{
    // The manager starts in mode 1 with its panel active, so the hidden panel and mode 0 checked
    // below can only come from the refused show. A show without a screenshot therefore does more
    // than return false: it takes the panel down and sets mode 0, all within the call, as no frame
    // is run here.
    TEST_F(PanelManagerTest, WithoutAScreenshotThePreviewStaysHiddenAndReportsIt)
    {
        Ref<PanelManager> manager = MakeManager();
        manager->previewPanel->get_gameObject()->SetActive(true);
        manager->state->mode = 1;
        EXPECT_FALSE(PanelManager::HasScreenshot());
        EXPECT_FALSE(PanelManager::ShowScreenshotPreview());
        EXPECT_FALSE(Active(manager->previewPanel->get_gameObject()));
        // The number after each event's name is the mode stored when the event was raised. The
        // stored mode was 1 and the new one is 0, so "hidden 1" proves the order: event first,
        // then the store.
        EXPECT_EQ(Heard(), (std::vector<std::string>{ "hidden 1" })) << "raised before the mode is stored";
        EXPECT_EQ(PanelManager::GetMode(), 0);
    }

    TEST_F(PanelManagerTest, SetModeRaisesTheModesEventBeforeStoringIt)
    {
        struct Case
        {
            int32_t mode;
            std::vector<std::string> heard;
        };
        // The stored mode is put to 3 before each case and no case sets 3, so a 3 in the log can
        // only be the old mode. Mode 5 has no event of its own, yet it must still be stored.
        const Case cases[] = { { 0, { "hidden 3" } }, { 1, { "shown 3" } }, { 2, { "expanded 3" } }, { 5, {} } };
        Ref<PanelManager> manager = MakeManager();
        for (const Case& c : cases)
        {
            // The log carries on from case to case, so it is emptied before each call to compare
            // one call's events alone.
            Heard().clear();
            manager->state->mode = 3;
            manager->SetMode(c.mode);
            EXPECT_EQ(Heard(), c.heard) << "mode " << c.mode;
            EXPECT_EQ(manager->state->mode, c.mode);
        }
    }

    // The scale-in is sampled twice, once inside the tween and once past its end, and then the
    // scale-out is run to its end. In between, the manager must count as busy with its interaction
    // behaviour disabled; both change back when the tween ends.
    TEST_F(PanelManagerTest, ThePreviewScalesInAndOutWhileBusy)
    {
        Ref<PanelManager> manager = MakeManager();
        MakeScreenshot();
        ASSERT_TRUE(PanelManager::ShowScreenshotPreview());
        EXPECT_TRUE(Active(manager->previewPanel->get_gameObject()));
        // Five frames must land between the first and the last step of the tween. A much shorter
        // tween or a longer frame would break the strict bounds on the scale below.
        Frames(5);
        TE::Vector3 scale = ScaleOf(manager);
        EXPECT_GT(scale.x, 0.0f);
        EXPECT_LT(scale.x, 1.0f);
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, 0.0f) << "each step writes (s, s, 0)";
        EXPECT_TRUE(manager->IsBusy());
        EXPECT_FALSE(manager->interactionBehaviour->get_enabled());
        // The mode and its event belong to the end of the scale-in, so nothing may be heard while
        // the panel is still growing.
        EXPECT_TRUE(Heard().empty());

        // With the five frames already run this makes twenty, enough for the tween to finish; the
        // last write is exact, so equality can be asked for.
        Frames(15);
        scale = ScaleOf(manager);
        EXPECT_EQ(scale.x, 1.0f);
        EXPECT_EQ(scale.z, 1.0f) << "the end writes (to, to, 1)";
        EXPECT_FALSE(manager->IsBusy());
        EXPECT_TRUE(manager->interactionBehaviour->get_enabled());
        EXPECT_EQ(Heard(), (std::vector<std::string>{ "shown 0" }));

        PanelManager::HidePreview();
        Frames(20);
        EXPECT_EQ(ScaleOf(manager).x, 0.0f);
        EXPECT_FALSE(Active(manager->previewPanel->get_gameObject()));
        // The log was not cleared, so it holds both changes. The hide was raised while mode 1 was
        // stored, and the panel object is switched off only once the scale has reached 0.
        EXPECT_EQ(Heard(), (std::vector<std::string>{ "shown 0", "hidden 1" }));
    }

    // Covers the manager's own start rather than a call to show. No field of the new state is set
    // here, so reaching mode 1 depends on the values a fresh state is created with.
    TEST_F(PanelManagerTest, AStartedManagerShowsAKeptCaptureWhenItsStateAsks)
    {
        MakeScreenshot();
        Ref<TE::GameObject> root = UiObject("PanelRoot");
        // The root stays inactive while the component is added and its fields are filled in. On an
        // active object the start could run before the state, the preview and the flash are there.
        root->SetActive(false);
        Ref<PanelManager> manager = root->AddComponent<PanelManager>();
        manager->state = TE::ScriptableObject::CreateInstance<PanelState>();
        manager->previewPanel = MakePreview(root);
        manager->flash = UiImage("Flash");
        root->SetActive(true);
        Frames(20);
        EXPECT_EQ(PanelManager::Instance.Get(), manager);
        EXPECT_EQ(PanelManager::GetMode(), 1);
    }

    // Two routes lead to the same opener: a starter component that may fire on its own start, and
    // a direct call on the invoker's third target. Each wait of twenty frames has to cover the
    // delayed call as well as the scale-in that follows it.
    TEST_F(PanelManagerTest, TheOpenersShowThePreviewOnTheNextDelayedCalls)
    {
        Ref<PanelManager> manager = MakeManager();
        MakeScreenshot();
        Ref<TE::GameObject> opener = UiObject("Opener");
        opener->AddComponent<PreviewOpener>();

        // False comes first on purpose: the manager is still in mode 0 then, so a starter that
        // must not fire can be told apart. After the true case the mode stays 1 and would hide
        // such a mistake.
        for (bool invokeOnStart : { false, true })
        {
            Ref<TE::GameObject> starter = UiObject("Starter");
            // As with the manager, the starter's fields must be in place before it starts, because
            // the flag under test is read for that start.
            starter->SetActive(false);
            Ref<InvokeOnObject> onStart = starter->AddComponent<InvokeOnObject>();
            onStart->targetObject = opener;
            onStart->invokeOnStart = invokeOnStart;
            starter->SetActive(true);
            Frames(20);
            EXPECT_EQ(PanelManager::GetMode(), invokeOnStart ? 1 : 0) << "invoke on start " << invokeOnStart;
            EXPECT_EQ(Active(manager->previewPanel->get_gameObject()), invokeOnStart);
        }

        // Back to mode 0 first, or the last check would pass on the mode left over from the loop.
        PanelManager::HidePreview();
        Frames(20);
        ASSERT_EQ(PanelManager::GetMode(), 0);
        Ref<PanelInvoker> invoker = UiObject("Invoker")->AddComponent<PanelInvoker>();
        invoker->thirdTarget = opener;
        invoker->InvokeThird();
        Frames(20);
        EXPECT_EQ(PanelManager::GetMode(), 1);
    }

    // A full capture is the screen itself. Otherwise the side is the shorter screen dimension and
    // the square is centred along the longer one: for 1024 x 768 the offset is (1024 - 768) / 2 =
    // 128 in x, and for 768 x 1024 the same 128 falls in y.
    TEST_F(PanelManagerTest, TheCaptureReadsTheWholeScreenOrItsCentredSquare)
    {
        struct Case
        {
            int32_t width, height;
            bool fullScreen;
            float x, y, w, h;
        };
        const Case cases[] = {
            { 1024, 768, true, 0, 0, 1024, 768 },
            { 1024, 768, false, 128, 0, 768, 768 },
            { 768, 1024, false, 0, 128, 768, 768 },
        };
        for (const Case& c : cases)
        {
            TE::Rect area = PanelManager::CaptureRect(c.width, c.height, c.fullScreen);
            EXPECT_EQ(area.get_x(), c.x) << c.width << " x " << c.height << " full " << c.fullScreen;
            EXPECT_EQ(area.get_y(), c.y) << c.width << " x " << c.height << " full " << c.fullScreen;
            EXPECT_EQ(area.get_width(), c.w) << c.width << " x " << c.height << " full " << c.fullScreen;
            EXPECT_EQ(area.get_height(), c.h) << c.width << " x " << c.height << " full " << c.fullScreen;
        }
    }

    // In the full case both sides lose the same amount: 1024 - 230.4 = 793.6 and 768 - 230.4 =
    // 537.6, where 230.4 is 0.3 of 768. The square capture gives one size for both orientations,
    // so turning the screen must not change it. The values are float products, hence the
    // tolerance.
    TEST_F(PanelManagerTest, TheExpandedSizeLeavesAMarginOrTakesTheSquaresShare)
    {
        struct Case
        {
            int32_t width, height;
            bool fullScreen;
            float x, y;
        };
        const Case cases[] = {
            { 1024, 768, true, 793.6f, 537.6f },
            { 1024, 768, false, 230.4f, 307.2f },
            { 768, 1024, false, 230.4f, 307.2f },
        };
        for (const Case& c : cases)
        {
            TE::Vector2 size = PanelManager::ExpandedSize(c.width, c.height, c.fullScreen);
            EXPECT_NEAR(size.x, c.x, 1e-3f) << c.width << " x " << c.height << " full " << c.fullScreen;
            EXPECT_NEAR(size.y, c.y, 1e-3f) << c.width << " x " << c.height << " full " << c.fullScreen;
        }
    }

    // Follows one whole round: show, expand, collapse. The layout before the click uses values
    // unlike any default, so the end of the test can tell a true return from a reset.
    TEST_F(PanelManagerTest, AClickExpandsOverTheBackdropAndACollapseReturnsTheRecordedLayout)
    {
        Ref<PanelManager> manager = MakeManager();
        Ref<TarvoUI::Button> backdrop = UiButton("BackdropButton");
        // The button's image is linked by hand, since the alpha checks read the colour through
        // get_image.
        backdrop->set_image(backdrop->GetComponent<TarvoUI::Image>());
        backdrop->get_gameObject()->SetActive(false);
        manager->backdrop = backdrop;
        Ref<PreviewPanel> preview = manager->previewPanel;
        preview->SetSize(TE::Vector2(100.0f, 80.0f));
        preview->SetRotation(TE::Quaternion::Euler(0.0f, 0.0f, 10.0f));
        // Recorded after the size and the rotation are set, so 100 x 80 at 10 degrees is the
        // layout that the collapse has to bring back.
        preview->RememberLayout();
        manager->get_transform()->set_localPosition(TE::Vector3(50.0f, -20.0f, 0.0f));
        MakeScreenshot();
        ASSERT_TRUE(PanelManager::ShowScreenshotPreview());
        Frames(20);
        ASSERT_EQ(PanelManager::GetMode(), 1);
        // Drops the "shown 0" of the first show, leaving only what the click and the collapse
        // raise.
        Heard().clear();

        PanelManager::OnPreviewClicked();
        Frames(5);
        EXPECT_TRUE(manager->IsBusy());
        EXPECT_TRUE(Active(backdrop->get_gameObject()));
        EXPECT_TRUE(backdrop->get_interactable());
        // Five frames in, the backdrop is part way to its final alpha of 0.7.
        const float alpha = backdrop->get_image()->get_color().a;
        EXPECT_GT(alpha, 0.0f);
        EXPECT_LT(alpha, 0.7f);
        // Both calls arrive during the expansion and must be dropped. Were the collapse accepted,
        // a "shown" event would join the log checked below.
        PanelManager::CollapsePreview();
        PanelManager::OnPreviewClicked();
        Frames(20);
        const TE::Vector2 expanded = PanelManager::ExpandedSize(TE::Screen::get_width(), TE::Screen::get_height(), true);
        EXPECT_EQ(Heard(), (std::vector<std::string>{ "expanded 1" })) << "the clicks while busy did nothing";
        EXPECT_NEAR(preview->GetSize().x, expanded.x, 1e-3f);
        EXPECT_NEAR(preview->GetSize().y, expanded.y, 1e-3f);
        EXPECT_EQ(preview->GetRotation().z, 0.0f);
        // The manager's own transform moves as well as the preview: from (50, -20) to the origin
        // on expansion, and back again on collapse.
        EXPECT_EQ(manager->get_transform()->get_localPosition().x, 0.0f);
        EXPECT_NEAR(backdrop->get_image()->get_color().a, 0.7f, 1e-6f);
        EXPECT_FALSE(manager->IsBusy());

        PanelManager::CollapsePreview();
        Frames(20);
        // A collapse ends in the same mode as a show, so it raises the same event; only the 2
        // tells that it came from the expanded mode.
        EXPECT_EQ(Heard(), (std::vector<std::string>{ "expanded 1", "shown 2" }));
        EXPECT_EQ(preview->GetSize().x, 100.0f);
        EXPECT_NEAR(preview->GetRotation().z, preview->recordedRotation.z, 1e-6f);
        EXPECT_EQ(manager->get_transform()->get_localPosition().x, 50.0f);
        EXPECT_EQ(manager->get_transform()->get_localPosition().y, -20.0f);
        // The backdrop is taken out in three ways: its object is inactive, the button is disabled,
        // and it no longer accepts clicks.
        EXPECT_FALSE(Active(backdrop->get_gameObject()));
        EXPECT_FALSE(backdrop->get_enabled());
        EXPECT_FALSE(backdrop->get_interactable());
    }

    TEST_F(PanelManagerTest, TheClampedTweensWriteTheirFirstValueAndTheSizeEndsAFrameLate)
    {
        Ref<PanelManager> manager = MakeManager();
        Ref<TE::Transform> root = manager->get_transform();
        // A starting z of 7 makes the tween's written 0 visible, and x and y of 3 do the same for
        // the from value.
        root->set_localPosition(TE::Vector3(3.0f, 3.0f, 7.0f));
        // Longer than a second: the clamped elapsed time never reaches it.
        manager->StartCoroutine(manager->PositionTween(root, TE::Vector2(0.0f, 0.0f), TE::Vector2(10.0f, 20.0f), 2.0f));
        EXPECT_EQ(root->get_localPosition().z, 0.0f) << "written as (x, y, 0), the from value first";
        EXPECT_EQ(root->get_localPosition().x, 0.0f);
        Frames(75);
        // Elapsed time stops at 1 of 2 seconds, so t stays 0.5: x is 0 + 10 * 0.5 = 5 and y is 0 +
        // 20 * 0.5 = 10, however many more frames are run.
        EXPECT_NEAR(root->get_localPosition().x, 5.0f, 1e-4f) << "stuck at t = 1 / 2";
        EXPECT_NEAR(root->get_localPosition().y, 10.0f, 1e-4f);

        Ref<TE::RectTransform> size = manager->previewPanel->GetComponent<TE::RectTransform>();
        // Static locals can be used by lambdas that capture nothing. They keep their values
        // between runs of the test, so they are reset before use.
        static int32_t s_Steps, s_Ends;
        s_Steps = s_Ends = 0;
        manager->StartCoroutine(manager->SizeTween(size, TE::Vector2(0.0f, 0.0f), TE::Vector2(10.0f, 10.0f), 0.09f,
            PanelManager::Callback::FromLambda([] { ++s_Steps; }), PanelManager::Callback::FromLambda([] { ++s_Ends; })));
        EXPECT_EQ(s_Steps, 1) << "the first step runs at once, after its write";
        int32_t frames = 0;
        // The frame limit turns a tween that never arrives into a failed assertion instead of an
        // endless loop.
        while (std::fabs(size->get_sizeDelta().x - 10.0f) > 1e-3f && frames < 20)
        {
            Frames(1);
            ++frames;
        }
        ASSERT_LT(frames, 20) << "size " << size->get_sizeDelta().x;
        EXPECT_EQ(s_Ends, 0) << "the end waits a frame after the last write";
        Frames(1);
        EXPECT_EQ(s_Ends, 1);
        // Only a lower bound, as the number of steps depends on how many frames fit into 0.09
        // seconds.
        EXPECT_GE(s_Steps, 5);
    }

    TEST_F(PanelManagerTest, TheFlashFadesItsAlphaOnlyAndLeavesTheManagerBusyWhenNoOnePreviews)
    {
        Ref<PanelManager> manager = MakeManager();
        // The three colour channels differ, so a fade that touched or swapped one would show, and
        // an alpha of 0.5 makes the reset to 1 visible.
        manager->flash->set_color(TE::Color(0.2f, 0.4f, 0.6f, 0.5f));
        Ref<TE::GameObject> flash = manager->flash->get_gameObject();
        manager->Flash();
        EXPECT_TRUE(Active(flash));
        EXPECT_EQ(manager->flash->get_color().a, 1.0f) << "reset to opaque first";
        Frames(5);
        TE::Color colour = manager->flash->get_color();
        EXPECT_GT(colour.a, 0.0f);
        EXPECT_LT(colour.a, 1.0f);
        EXPECT_EQ(colour.r, 0.2f);
        EXPECT_EQ(colour.g, 0.4f);
        EXPECT_EQ(colour.b, 0.6f);
        int32_t frames = 0;
        // Runs to the first frame with alpha 0. The checks after it step one frame at a time:
        // alpha 0, then the object inactive, then the screenshot holder present.
        while (manager->flash->get_color().a != 0.0f && frames < 30)
        {
            Frames(1);
            ++frames;
        }
        ASSERT_LT(frames, 30);
        EXPECT_TRUE(Active(flash)) << "alpha 0 first, the object a frame later";
        EXPECT_FALSE(PanelManager::HasScreenshot());
        Frames(1);
        EXPECT_FALSE(Active(flash));
        EXPECT_FALSE(PanelManager::HasScreenshot()) << "and the end a frame after that";
        Frames(1);
        EXPECT_TRUE(PanelManager::HasScreenshot()) << "the holder is made at the flash's end";
        // The flash's end does not clear the busy mark. In the preview test it is the end of the
        // scale-in that does, so a flash with no preview after it leaves interaction off.
        Frames(20);
        EXPECT_TRUE(manager->IsBusy()) << "no preview followed";
        EXPECT_FALSE(manager->interactionBehaviour->get_enabled());
    }
}
