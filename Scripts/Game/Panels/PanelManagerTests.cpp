// The screenshot panel's manager: modes and their events, the preview's
// scale-in and scale-out, and the openers that reach it.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Scripts/Game/Actors/Props/Utilities.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Panels/PanelInvoker.h"
#include "Scripts/Game/Panels/PanelManager.h"
#include "Scripts/Game/Panels/PanelState.h"
#include "Scripts/Game/Panels/PanelTargets.h"
#include "Scripts/Game/Panels/PreviewPanel.h"

namespace PanelManagerTests
{
    using namespace FrontEndTests;

    // Each raised event with the mode it saw.
    std::vector<std::string>& Heard()
    {
        static std::vector<std::string> heard;
        return heard;
    }

    // Awake raises its event before any manager is the instance.
    std::string Heard(const char* name) { return std::string(name) + " " + (PanelManager::Instance.Get() ? std::to_string(PanelManager::GetMode()) : "-"); }

    class PanelManagerTest : public ScreensTest
    {
    protected:
        void SetUp() override
        {
            ScreensTest::SetUp();
            Heard().clear();
            m_Hidden = PanelManager::Callback::FromLambda([] { Heard().push_back(Heard("hidden")); });
            m_Shown = PanelManager::Callback::FromLambda([] { Heard().push_back(Heard("shown")); });
            m_Expanded = PanelManager::Callback::FromLambda([] { Heard().push_back(Heard("expanded")); });
            PanelManager::add_PreviewHidden(m_Hidden.Get());
            PanelManager::add_PreviewShown(m_Shown.Get());
            PanelManager::add_PreviewExpanded(m_Expanded.Get());
        }

        void TearDown() override
        {
            PanelManager::remove_PreviewHidden(m_Hidden.Get());
            PanelManager::remove_PreviewShown(m_Shown.Get());
            PanelManager::remove_PreviewExpanded(m_Expanded.Get());
            PanelManager::Instance = Ref<PanelManager>();
            ScreensTest::TearDown();
        }

        // A started manager whose state does not show on start, with a
        // preview panel and an interaction behaviour.
        Ref<PanelManager> MakeManager()
        {
            Ref<TE::GameObject> root = UiObject("PanelRoot");
            root->SetActive(false);
            Ref<PanelManager> manager = root->AddComponent<PanelManager>();
            manager->state = TE::ScriptableObject::CreateInstance<PanelState>();
            manager->state->autoShowPreview = false;
            manager->previewPanel = MakePreview(root);
            manager->previewPanel->get_gameObject()->SetActive(false);
            manager->interactionBehaviour = UiButton("Backdrop");
            manager->flash = UiImage("Flash");
            root->SetActive(true);
            Frames(1);
            Heard().clear();
            return manager;
        }

        Ref<PreviewPanel> MakePreview(const Ref<TE::GameObject>& root)
        {
            Ref<TE::GameObject> frame = UiObject("Preview", root);
            Ref<PreviewPanel> preview = frame->AddComponent<PreviewPanel>();
            preview->previewImage = frame->AddComponent<TarvoUI::Image>();
            return preview;
        }

        void MakeScreenshot() { UiObject(GameTexts::kScreenshotObjectName)->AddComponent<ScreenshotHolder>(); }

        static TE::Vector3 ScaleOf(const Ref<PanelManager>& manager) { return manager->previewPanel->get_transform()->get_localScale(); }

        static inline StaticRef<PanelManager::Callback> m_Hidden;
        static inline StaticRef<PanelManager::Callback> m_Shown;
        static inline StaticRef<PanelManager::Callback> m_Expanded;
    };

    TEST_F(PanelManagerTest, WithoutAScreenshotThePreviewStaysHiddenAndReportsIt)
    {
        Ref<PanelManager> manager = MakeManager();
        manager->previewPanel->get_gameObject()->SetActive(true);
        manager->state->mode = 1;
        EXPECT_FALSE(PanelManager::HasScreenshot());
        EXPECT_FALSE(PanelManager::ShowScreenshotPreview());
        EXPECT_FALSE(Active(manager->previewPanel->get_gameObject()));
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
        const Case cases[] = { { 0, { "hidden 3" } }, { 1, { "shown 3" } }, { 2, { "expanded 3" } }, { 5, {} } };
        Ref<PanelManager> manager = MakeManager();
        for (const Case& c : cases)
        {
            Heard().clear();
            manager->state->mode = 3;
            manager->SetMode(c.mode);
            EXPECT_EQ(Heard(), c.heard) << "mode " << c.mode;
            EXPECT_EQ(manager->state->mode, c.mode);
        }
    }

    TEST_F(PanelManagerTest, ThePreviewScalesInAndOutWhileBusy)
    {
        Ref<PanelManager> manager = MakeManager();
        MakeScreenshot();
        ASSERT_TRUE(PanelManager::ShowScreenshotPreview());
        EXPECT_TRUE(Active(manager->previewPanel->get_gameObject()));
        Frames(5);
        TE::Vector3 scale = ScaleOf(manager);
        EXPECT_GT(scale.x, 0.0f);
        EXPECT_LT(scale.x, 1.0f);
        EXPECT_EQ(scale.y, scale.x);
        EXPECT_EQ(scale.z, 0.0f) << "each step writes (s, s, 0)";
        EXPECT_TRUE(manager->IsBusy());
        EXPECT_FALSE(manager->interactionBehaviour->get_enabled());
        EXPECT_TRUE(Heard().empty());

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
        EXPECT_EQ(Heard(), (std::vector<std::string>{ "shown 0", "hidden 1" }));
    }

    TEST_F(PanelManagerTest, AStartedManagerShowsAKeptCaptureWhenItsStateAsks)
    {
        MakeScreenshot();
        Ref<TE::GameObject> root = UiObject("PanelRoot");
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

    TEST_F(PanelManagerTest, TheOpenersShowThePreviewOnTheNextDelayedCalls)
    {
        Ref<PanelManager> manager = MakeManager();
        MakeScreenshot();
        Ref<TE::GameObject> opener = UiObject("Opener");
        opener->AddComponent<PreviewOpener>();

        for (bool invokeOnStart : { false, true })
        {
            Ref<TE::GameObject> starter = UiObject("Starter");
            starter->SetActive(false);
            Ref<InvokeOnObject> onStart = starter->AddComponent<InvokeOnObject>();
            onStart->targetObject = opener;
            onStart->invokeOnStart = invokeOnStart;
            starter->SetActive(true);
            Frames(20);
            EXPECT_EQ(PanelManager::GetMode(), invokeOnStart ? 1 : 0) << "invoke on start " << invokeOnStart;
            EXPECT_EQ(Active(manager->previewPanel->get_gameObject()), invokeOnStart);
        }

        PanelManager::HidePreview();
        Frames(20);
        ASSERT_EQ(PanelManager::GetMode(), 0);
        Ref<PanelInvoker> invoker = UiObject("Invoker")->AddComponent<PanelInvoker>();
        invoker->thirdTarget = opener;
        invoker->InvokeThird();
        Frames(20);
        EXPECT_EQ(PanelManager::GetMode(), 1);
    }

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
}
