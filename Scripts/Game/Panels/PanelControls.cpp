/*
 * Small controls connect buttons and a label to PanelManager: clicks call its static functions,
 * and its static events report back. The buttons read its mode each frame to decide whether they
 * can be pressed. Those events outlive the objects of a scene, so a control that subscribes also
 * unsubscribes in OnDestroy. Two starters begin a capture as soon as they start and act on its
 * announcement by sharing or previewing it.
 */
#include "Scripts/Game/Panels/PanelControls.h"

#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/FrontEnd/ButtonPresses.h"
#include "Scripts/Game/Panels/PanelManager.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Graphics/Text.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> ControlText(const char* text) { return String::NewFromUTF8(text); }

        // The button's own Button; its clicks call Method when asked.
        template<auto Method, class T>
        Ref<TarvoUI::Button> TakeButton(T* control, bool listen)
        {
            Ref<TarvoUI::Button> button = control->template GetComponent<TarvoUI::Button>();
            // The Button is returned even when no listener is wanted, because the callers need it
            // in Update.
            if (listen)
                ButtonPresses::ListenForClicks<Method>(control);
            return button;
        }

        // A new delegate is bound on each call. Removal still finds the registered one, since
        // delegates are equal when their object and method are, so adding and removing must both
        // go through the same binding.
        Ref<PanelManager::CaptureCallback> AnnouncementOf(TakeScreenshotButton* button)
        {
            return PanelManager::CaptureCallback::Bind<&TakeScreenshotButton::OnScreenshotTaken>(RefTo(button));
        }
    }

    void TakeScreenshotButton::Awake() { button = TakeButton<&TakeScreenshotButton::OnClick>(this, addClickListener); }

    void TakeScreenshotButton::Start() { PanelManager::add_PreviewExpanded(PanelManager::Callback::Bind<&TakeScreenshotButton::OnPreviewExpanded>(RefTo(this))); }

    void TakeScreenshotButton::Update() { button->set_interactable(PanelManager::GetMode() == 0); }

    void TakeScreenshotButton::OnDestroy()
    {
        // This covers a button destroyed between its click and the announcement; removing a
        // handler that is not registered does nothing.
        PanelManager::remove_ScreenshotTaken(AnnouncementOf(this));
        PanelManager::remove_PreviewExpanded(PanelManager::Callback::Bind<&TakeScreenshotButton::OnPreviewExpanded>(RefTo(this)));
    }

    void TakeScreenshotButton::OnClick()
    {
        // The handler is added per click, before the capture is asked for, and OnScreenshotTaken
        // takes it off again. The button thus logs captures it has asked for, not those started by
        // other controls while it is idle.
        PanelManager::add_ScreenshotTaken(AnnouncementOf(this));
        PanelManager::TakeScreenshot();
    }

    void TakeScreenshotButton::OnScreenshotTaken(Ref<Texture2D>)
    {
        PanelManager::remove_ScreenshotTaken(AnnouncementOf(this));
        Debug::Log(ControlText(GameTexts::kScreenshotAnnouncedLog));
    }

    void TakeScreenshotButton::OnPreviewExpanded() { Debug::Log(ControlText(GameTexts::kPreviewExpandedLog)); }

    void ClosePreviewButton::Awake() { button = TakeButton<&ClosePreviewButton::OnClick>(this, addClickListener); }
    void ClosePreviewButton::Update() { button->set_interactable(PanelManager::GetMode() == 1); }
    void ClosePreviewButton::OnClick() { PanelManager::HidePreview(); }

    void PanelModeLabel::Awake()
    {
        label = GetComponent<TarvoUI::Text>();
        // The prefix stands alone until the first preview event arrives.
        label->set_text(ControlText(GameTexts::kPanelModePrefix));
    }

    void PanelModeLabel::Start()
    {
        PanelManager::add_PreviewHidden(PanelManager::Callback::Bind<&PanelModeLabel::OnPreviewHidden>(RefTo(this)));
        PanelManager::add_PreviewShown(PanelManager::Callback::Bind<&PanelModeLabel::OnPreviewShown>(RefTo(this)));
        PanelManager::add_PreviewExpanded(PanelManager::Callback::Bind<&PanelModeLabel::OnPreviewExpanded>(RefTo(this)));
    }

    void PanelModeLabel::OnDestroy()
    {
        // Each removal mirrors an addition in Start; a handler left behind would be called for a
        // label that is gone.
        PanelManager::remove_PreviewHidden(PanelManager::Callback::Bind<&PanelModeLabel::OnPreviewHidden>(RefTo(this)));
        PanelManager::remove_PreviewShown(PanelManager::Callback::Bind<&PanelModeLabel::OnPreviewShown>(RefTo(this)));
        PanelManager::remove_PreviewExpanded(PanelManager::Callback::Bind<&PanelModeLabel::OnPreviewExpanded>(RefTo(this)));
    }

    void PanelModeLabel::OnPreviewHidden() { SetModeName(ControlText(GameTexts::kPanelModeNames[0])); }
    void PanelModeLabel::OnPreviewShown() { SetModeName(ControlText(GameTexts::kPanelModeNames[1])); }
    void PanelModeLabel::OnPreviewExpanded() { SetModeName(ControlText(GameTexts::kPanelModeNames[2])); }
    // The text is built anew from the prefix each time, so mode names replace each other instead
    // of piling up.
    void PanelModeLabel::SetModeName(const Ref<String>& name) { label->set_text(Strings::Concat(ControlText(GameTexts::kPanelModePrefix), name)); }

    void TextSetter::SetText(const Ref<String>& text) { GetComponent<TarvoUI::Text>()->set_text(text); }

    void PreviewButton::Start() { button = TakeButton<&PreviewButton::OnClick>(this, registerClick); }

    // A press needs both a screenshot to show and mode 0.
    void PreviewButton::Update() { button->set_interactable(PanelManager::HasScreenshot() && PanelManager::GetMode() == 0); }

    void PreviewButton::OnClick()
    {
        // A press can still find nothing to show; the false result then ends in a warning instead
        // of the log line.
        if (PanelManager::ShowScreenshotPreview())
            Debug::Log(ControlText(GameTexts::kPreviewOpenedLog));
        else
            Debug::LogWarning(ControlText(GameTexts::kPreviewMissingWarning));
    }

    namespace
    {
        // What both starters do at start: the fixed share text on the
        // manager, the capture, the handler registered exactly once.
        void CaptureWith(const Ref<PanelManager::CaptureCallback>& handler)
        {
            // The manager must already exist when a starter's Start runs, as its instance is used
            // directly.
            Ref<PanelManager> manager = PanelManager::Instance.Get();
            manager->useCustomText = true;
            manager->customText = ControlText(GameTexts::kCaptureShareText);
            PanelManager::TakeScreenshot();
            // Registering after the request is in time, because the announcement waits for the end
            // of the frame and the flash. Removing first keeps a repeated call from leaving the
            // handler registered twice.
            PanelManager::remove_ScreenshotTaken(handler);
            PanelManager::add_ScreenshotTaken(handler);
        }
    }

    Ref<PanelManager::CaptureCallback> CaptureAndShare::Handler() { return PanelManager::CaptureCallback::Bind<&CaptureAndShare::OnCaptured>(RefTo(this)); }
    void CaptureAndShare::Start() { CaptureWith(Handler()); }
    void CaptureAndShare::OnDestroy() { PanelManager::remove_ScreenshotTaken(Handler()); }
    // The handler stays registered until OnDestroy, so later captures started elsewhere are shared
    // too, with whatever custom text the manager holds at that moment.
    void CaptureAndShare::OnCaptured(Ref<Texture2D>) { PanelManager::Share(PanelManager::Instance->customText, false); }

    Ref<PanelManager::CaptureCallback> CaptureAndPreview::Handler() { return PanelManager::CaptureCallback::Bind<&CaptureAndPreview::OnCaptured>(RefTo(this)); }
    void CaptureAndPreview::Start() { CaptureWith(Handler()); }
    void CaptureAndPreview::OnDestroy() { PanelManager::remove_ScreenshotTaken(Handler()); }
    // As with sharing, each further capture opens the preview again while this object lives.
    void CaptureAndPreview::OnCaptured(Ref<Texture2D>) { PanelManager::ShowScreenshotPreview(); }
}
