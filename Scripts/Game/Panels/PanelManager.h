#pragma once
// "TarvoGame.PanelManager": the screenshot panel's manager, one per scene.
// It registers itself as the class-wide instance when it starts, and the
// class-wide forwards reach that instance. It shows the last capture (kept
// on the holder object that survives scene loads) as a preview scaled in
// and out over 0.3 s, and reports the preview's mode through three events,
// raised before the mode is stored. While a transition runs it is busy and
// its interaction behaviour is disabled. A capture reads the presented
// frame at its end (the whole screen, or its centred square), flashes,
// keeps the texture on the holder and raises ScreenshotTaken.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class AudioClip;
    class AudioSource;
    class Texture2D;
}

namespace TarvoUI
{
    class Graphic;
    class Image;
}

namespace TarvoGame
{
    class PanelState;
    class PreviewPanel;

    class PanelManager : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PanelManager, TarvoEngine::MonoBehaviour, "PanelManager", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        using Callback = Action<>;
        using CaptureCallback = Action<Ref<TarvoEngine::Texture2D>>;

        static void add_PreviewHidden(const Ref<Callback>& handler);
        static void remove_PreviewHidden(const Ref<Callback>& handler);
        static void add_PreviewShown(const Ref<Callback>& handler);
        static void remove_PreviewShown(const Ref<Callback>& handler);
        static void add_PreviewExpanded(const Ref<Callback>& handler);
        static void remove_PreviewExpanded(const Ref<Callback>& handler);
        static void add_ScreenshotTaken(const Ref<CaptureCallback>& handler);
        static void remove_ScreenshotTaken(const Ref<CaptureCallback>& handler);

        // The rectangle a capture reads on a width × height screen.
        static TarvoEngine::Rect CaptureRect(int32_t width, int32_t height, bool fullScreen);

        // Mode 0, the preview, flash and shown-during-capture objects hidden.
        void Awake();
        // Registers the instance; shows the kept capture when the state asks.
        void Start();

        void TakeScreenshotOn();
        Ref<IEnumerator> CaptureScreen();
        // Flashes with the capture sound; busy and OnCaptureFlashDone at the
        // end (the capture is the flash's only use).
        void Flash();
        void ResetFlash();
        void OnCaptureFlashDone();
        // The whole texture as the image's sprite.
        static void SetPreviewSprite(const Ref<TarvoUI::Image>& image, const Ref<TarvoEngine::Texture2D>& texture);

        // False, and the preview hidden, when there is no capture.
        bool ShowScreenshotPreviewOn();
        void HidePreviewOn();
        // Deactivates the preview panel's object; the mode stays.
        void HidePanelOn();
        int32_t GetModeOn();
        void SetMode(int32_t mode);
        bool IsBusy() const { return busy; }
        void SetBusy(bool value);
        bool HasScreenshotOn();
        Ref<TarvoEngine::GameObject> GetScreenshotObject();
        Ref<TarvoEngine::Texture2D> GetScreenshotTexture();

        // Forwards to the instance.
        static void TakeScreenshot() { Instance->TakeScreenshotOn(); }
        static bool ShowScreenshotPreview() { return Instance->ShowScreenshotPreviewOn(); }
        static void HidePreview() { Instance->HidePreviewOn(); }
        static void HidePanel() { Instance->HidePanelOn(); }
        static int32_t GetMode() { return Instance->GetModeOn(); }
        static bool HasScreenshot() { return Instance->HasScreenshotOn(); }

        // The local scale from → to, written (s, s, 0) each frame with the
        // per-step callback first; ends with (to, to, 1) and the end callback
        // in its last frame. Never cancelled.
        Ref<IEnumerator> ScaleTween(Ref<TarvoEngine::Transform> target, float from, float to, float duration, Ref<Callback> onStep, Ref<Callback> onEnd);
        // The graphic's alpha from → to, its colour kept, with the per-step
        // callback after each write; at alpha 0 it deactivates the object
        // between the two frames it waits before the end callback.
        Ref<IEnumerator> FadeTween(Ref<TarvoUI::Graphic> target, float from, float to, float duration, Ref<Callback> onStep, Ref<Callback> onEnd);

        Ref<PanelState> state;
        Ref<TarvoEngine::Behaviour> interactionBehaviour;
        Ref<PreviewPanel> previewPanel;
        bool busy = false;
        Ref<TarvoEngine::GameObject> screenshotObject;
        Ref<Array<Ref<TarvoEngine::GameObject>>> hiddenDuringCapture;
        Ref<Array<Ref<TarvoEngine::GameObject>>> shownDuringCapture;
        bool fullScreenCapture = true;
        Ref<TarvoEngine::AudioClip> captureSound;
        Ref<TarvoUI::Graphic> flash;
        Ref<TarvoEngine::AudioSource> audioSource;
        Ref<TarvoEngine::Texture2D> capture;

        static inline StaticRef<PanelManager> Instance;

        // The tweens' callbacks.
        void MarkBusy() { SetBusy(true); }
        void EndShow();
        void EndHide();
        void EndFlash();
        static void SetObjectsActive(const Ref<Array<Ref<TarvoEngine::GameObject>>>& objects, bool active);

    private:

        static inline StaticRef<Callback> PreviewHidden;
        static inline StaticRef<Callback> PreviewShown;
        static inline StaticRef<Callback> PreviewExpanded;
        static inline StaticRef<CaptureCallback> ScreenshotTaken;
    };
}
