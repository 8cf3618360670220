#pragma once
// The screenshot panel tests' fixture: a started manager with its preview,
// flash and interaction behaviour, a kept capture, and every mode event
// heard with the mode it saw.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Panels/PanelManager.h"
#include "Scripts/Game/Panels/PanelState.h"
#include "Scripts/Game/Panels/PreviewPanel.h"

namespace PanelManagerTests
{
    using namespace FrontEndTests;

    // Each raised event with the mode it saw.
    inline std::vector<std::string>& Heard()
    {
        static std::vector<std::string> heard;
        return heard;
    }

    // Awake raises its event before any manager is the instance.
    inline std::string Heard(const char* name) { return std::string(name) + " " + (PanelManager::Instance.Get() ? std::to_string(PanelManager::GetMode()) : "-"); }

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

        // A kept capture; with a size, a texture of it whose pixel (1, 2) is
        // a known colour.
        Ref<ScreenshotHolder> MakeScreenshot(int32_t width = 0, int32_t height = 0)
        {
            Ref<ScreenshotHolder> holder = UiObject(GameTexts::kScreenshotObjectName)->AddComponent<ScreenshotHolder>();
            if (width == 0)
                return holder;
            holder->texture = New<TE::Texture2D>(width, height, 5, false);
            holder->texture->SetPixel(1, 2, TE::Color(1.0f, 0.5f, 0.0f, 1.0f));
            holder->texture->Apply();
            return holder;
        }

        static TE::Vector3 ScaleOf(const Ref<PanelManager>& manager) { return manager->previewPanel->get_transform()->get_localScale(); }

        static inline StaticRef<PanelManager::Callback> m_Hidden;
        static inline StaticRef<PanelManager::Callback> m_Shown;
        static inline StaticRef<PanelManager::Callback> m_Expanded;
    };

}
