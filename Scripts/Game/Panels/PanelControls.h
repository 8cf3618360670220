#pragma once
// The screenshot panel's controls, all through the panel manager's
// class-wide entry points and events: "TarvoGame.TakeScreenshotButton"
// (interactable in mode 0), "TarvoGame.ClosePreviewButton" (interactable
// in mode 1), "TarvoGame.PanelModeLabel" (the prefix and the mode's name)
// and "TarvoGame.TextSetter". The button and label drop their event
// subscriptions when destroyed, so a reloaded scene never calls a
// destroyed handler. Then the screen's starters: "TarvoGame.PreviewButton"
// (interactable with a capture in mode 0), "TarvoGame.CaptureAndShare"
// and "TarvoGame.CaptureAndPreview" (capture at start, then share or
// preview).
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoEngine
{
    class Texture2D;
}

namespace TarvoUI
{
    class Button;
    class Text;
}

namespace TarvoGame
{
    class TakeScreenshotButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TakeScreenshotButton, TarvoEngine::MonoBehaviour, "TakeScreenshotButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Start();
        void Update();
        void OnDestroy();
        // Subscribes the announcement handler, then takes a screenshot.
        void OnClick();
        // Unsubscribes itself and logs; the texture is not used.
        void OnScreenshotTaken(Ref<TarvoEngine::Texture2D> texture);
        void OnPreviewExpanded();

        bool addClickListener = true;
        Ref<TarvoUI::Button> button;
    };

    class ClosePreviewButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ClosePreviewButton, TarvoEngine::MonoBehaviour, "ClosePreviewButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Update();
        void OnClick();

        bool addClickListener = true;
        Ref<TarvoUI::Button> button;
    };

    class PanelModeLabel : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PanelModeLabel, TarvoEngine::MonoBehaviour, "PanelModeLabel", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Awake();
        void Start();
        void OnDestroy();
        void OnPreviewHidden();
        void OnPreviewShown();
        void OnPreviewExpanded();
        void SetModeName(const Ref<String>& name);

        Ref<TarvoUI::Text> label;
    };

    class TextSetter : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TextSetter, TarvoEngine::MonoBehaviour, "TextSetter", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void SetText(const Ref<String>& text);
    };

    class PreviewButton : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PreviewButton, TarvoEngine::MonoBehaviour, "PreviewButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void OnClick();

        bool registerClick = true;
        Ref<TarvoUI::Button> button;
    };

    // Both set the manager's custom share text, take a screenshot and
    // register their handler once; a destroyed starter's handler goes, so
    // a later scene's capture never reaches it.
    class CaptureAndShare : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CaptureAndShare, TarvoEngine::MonoBehaviour, "CaptureAndShare", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void OnDestroy();
        // Shares the capture with the custom text.
        void OnCaptured(Ref<TarvoEngine::Texture2D> texture);

    private:
        Ref<Action<Ref<TarvoEngine::Texture2D>>> Handler();
    };

    class CaptureAndPreview : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CaptureAndPreview, TarvoEngine::MonoBehaviour, "CaptureAndPreview", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void OnDestroy();
        void OnCaptured(Ref<TarvoEngine::Texture2D> texture);

    private:
        Ref<Action<Ref<TarvoEngine::Texture2D>>> Handler();
    };
}
