#pragma once
// "TarvoGame.PanelManager": the screenshot panel's manager, one per scene.
// It registers itself as the class-wide instance when it starts, and the
// class-wide forwards reach that instance. It shows the last capture (kept
// on the holder object that survives scene loads) as a preview scaled in
// and out over 0.3 s, and reports the preview's mode through three events,
// raised before the mode is stored. While a transition runs it is busy and
// its interaction behaviour is disabled. A capture reads the presented
// frame at its end (the whole screen, or its centred square), flashes,
// keeps the texture on the holder and raises ScreenshotTaken. A click on
// the shown preview expands it over the backdrop, a click on the expanded
// one shares it; sharing writes the capture as a PNG under the persistent
// data path and hands the bytes to the native share entry points.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class AudioClip;
    class AudioSource;
    class RectTransform;
    class Texture2D;
}

namespace TarvoUI
{
    class Button;
    class Graphic;
    class Image;
}

namespace TarvoGame
{
    class PanelState;
    class PreviewPanel;
    class StoreLinkSettings;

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
        // The size the preview grows to on a width × height screen.
        static TarvoEngine::Vector2 ExpandedSize(int32_t width, int32_t height, bool fullScreen);

        void Ctor();
        // Mode 0, the preview, backdrop, flash and shown-during-capture
        // objects hidden.
        void Awake();
        // Registers the instance and records the root's local position (the
        // one the position tweens write, so a collapse before any expansion
        // leaves the root where it stood); shows the kept capture when the
        // state asks.
        void Start();

        // Deletes the old screenshot file, then starts the capture.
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
        // Nothing while busy; mode 1 expands, mode 2 shares.
        void OnPreviewClickedOn();
        void ExpandPreview();
        // Nothing while busy; back to the layout the preview recorded.
        void CollapsePreviewOn();
        // Nothing without a backdrop; fades its image in to 0.7 or out.
        void ShowBackdrop(bool show);
        void EndBackdrop();
        // Deactivates the preview panel's object; the mode stays.
        void HidePanelOn();
        int32_t GetModeOn();
        void SetMode(int32_t mode);
        bool IsBusy() const { return busy; }
        void SetBusy(bool value);
        bool HasScreenshotOn();
        Ref<TarvoEngine::GameObject> GetScreenshotObject();
        Ref<TarvoEngine::Texture2D> GetScreenshotTexture();

        // The custom text when useCustomText is set, else the store links'.
        Ref<String> GetShareText();
        void OnShareButton();
        void ShareOn(const Ref<String>& text, bool imageOnly);
        void ShareWithTextButton();
        void ShareImageButton();
        // In the editor only two warnings. Otherwise the PNG file is
        // rewritten and the bytes and text go to the native entry point.
        void ShareWithText(const Ref<String>& text);
        void ShareImage();
        // The persistent data path, "/", and the file name; a name that
        // could leave the folder is refused (logged) for the default.
        Ref<String> ScreenshotPath();

        // Forwards to the instance.
        static void TakeScreenshot() { Instance->TakeScreenshotOn(); }
        static bool ShowScreenshotPreview() { return Instance->ShowScreenshotPreviewOn(); }
        static void HidePreview() { Instance->HidePreviewOn(); }
        static void HidePanel() { Instance->HidePanelOn(); }
        static int32_t GetMode() { return Instance->GetModeOn(); }
        static bool HasScreenshot() { return Instance->HasScreenshotOn(); }
        static void OnPreviewClicked() { Instance->OnPreviewClickedOn(); }
        static void CollapsePreview() { Instance->CollapsePreviewOn(); }
        static void Share(const Ref<String>& text, bool imageOnly) { Instance->ShareOn(text, imageOnly); }

        // The local scale from → to, written (s, s, 0) each frame with the
        // per-step callback first; ends with (to, to, 1) and the end callback
        // in its last frame. Never cancelled.
        Ref<IEnumerator> ScaleTween(Ref<TarvoEngine::Transform> target, float from, float to, float duration, Ref<Callback> onStep, Ref<Callback> onEnd);
        // The graphic's alpha from → to, its colour kept, with the per-step
        // callback after each write; at alpha 0 it deactivates the object
        // between the two frames it waits before the end callback.
        Ref<IEnumerator> FadeTween(Ref<TarvoUI::Graphic> target, float from, float to, float duration, Ref<Callback> onStep, Ref<Callback> onEnd);
        // The from value written first, the elapsed time clamped to 0..1;
        // the end writes the to value and ends.
        Ref<IEnumerator> RotationTween(Ref<TarvoEngine::Transform> target, TarvoEngine::Quaternion from, TarvoEngine::Quaternion to, float duration);
        // The local position, written (x, y, 0).
        Ref<IEnumerator> PositionTween(Ref<TarvoEngine::Transform> target, TarvoEngine::Vector2 from, TarvoEngine::Vector2 to, float duration);
        // The size delta, with the per-step callback after each write; the
        // end writes the to value and waits a frame before the end callback.
        Ref<IEnumerator> SizeTween(Ref<TarvoEngine::RectTransform> target, TarvoEngine::Vector2 from, TarvoEngine::Vector2 to, float duration, Ref<Callback> onStep,
            Ref<Callback> onEnd);

        bool shareWithText = true;
        Ref<StoreLinkSettings> storeLinks;
        bool useCustomText = false;
        Ref<String> customText;
        Ref<PanelState> state;
        Ref<Array<Ref<TarvoEngine::GameObject>>> hiddenDuringCapture;
        Ref<Array<Ref<TarvoEngine::GameObject>>> shownDuringCapture;
        bool busy = false;
        bool fullScreenCapture = true;
        Ref<TarvoEngine::GameObject> screenshotObject;
        Ref<TarvoEngine::Behaviour> interactionBehaviour;
        Ref<TarvoUI::Button> backdrop;
        Ref<TarvoEngine::AudioClip> captureSound;
        Ref<TarvoEngine::AudioSource> audioSource;
        Ref<PreviewPanel> previewPanel;
        Ref<TarvoUI::Graphic> flash;
        TarvoEngine::Vector2 recordedPosition;
        Ref<String> screenshotFileName;
        Ref<TarvoEngine::Texture2D> capture;

        static inline StaticRef<PanelManager> Instance;

        // The tweens' callbacks.
        void MarkBusy() { SetBusy(true); }
        void EndShow();
        void EndHide();
        void EndFlash();
        void EndExpand();
        void EndCollapse();
        static void SetObjectsActive(const Ref<Array<Ref<TarvoEngine::GameObject>>>& objects, bool active);

    private:
        // The persistent data path, "/", and the name.
        static Ref<String> PathOf(const Ref<String>& name);
        // Removes the file at the path when there is one, with a log line.
        static void DeleteOldScreenshot(const Ref<String>& path);
        // The capture's PNG, written over the screenshot file; null, logged,
        // without a capture.
        Ref<Array<uint8_t>> WriteScreenshotFile();

        static inline StaticRef<Callback> PreviewHidden;
        static inline StaticRef<Callback> PreviewShown;
        static inline StaticRef<Callback> PreviewExpanded;
        static inline StaticRef<CaptureCallback> ScreenshotTaken;
    };
}
