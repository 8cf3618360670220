/*
 * Keeps the preview's mode, its busy flag and the kept capture together. Showing and hiding both
 * run a scale tween whose step callback marks the manager busy and whose end callback clears that
 * and sets the mode, so a mode change comes after its animation. SetMode is where the three
 * preview events are raised, and the capture is looked up through the holder object each time it
 * is needed. Awake must come before Start, which fills Instance for the class-wide forwards.
 */
#include "Scripts/Game/Panels/PanelManager.h"

#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Panels/PanelState.h"
#include "Scripts/Game/Panels/PreviewPanel.h"
#include "Scripts/UI/Controls/Button.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        constexpr float kPreviewScaleTime = 0.3f;

        void RaisePanelEvent(const StaticRef<Action<>>& event)
        {
            // An event without subscribers is null. The local reference keeps the handler list
            // alive while it runs, even when a handler unsubscribes itself.
            if (const Ref<Action<>> handlers = event.Get())
                handlers->Invoke();
        }

        void InvokeIfSet(const Ref<Action<>>& callback)
        {
            if (callback)
                callback->Invoke();
        }
    }

    // The lists are class-wide and not tied to one manager, so a subscriber that goes away has to
    // remove its own handler.
    void PanelManager::add_PreviewHidden(const Ref<Callback>& handler) { CombineAtomically(PreviewHidden, handler); }
    void PanelManager::remove_PreviewHidden(const Ref<Callback>& handler) { RemoveAtomically(PreviewHidden, handler); }
    void PanelManager::add_PreviewShown(const Ref<Callback>& handler) { CombineAtomically(PreviewShown, handler); }
    void PanelManager::remove_PreviewShown(const Ref<Callback>& handler) { RemoveAtomically(PreviewShown, handler); }
    void PanelManager::add_PreviewExpanded(const Ref<Callback>& handler) { CombineAtomically(PreviewExpanded, handler); }
    void PanelManager::remove_PreviewExpanded(const Ref<Callback>& handler) { RemoveAtomically(PreviewExpanded, handler); }
    void PanelManager::add_ScreenshotTaken(const Ref<CaptureCallback>& handler) { CombineAtomically(ScreenshotTaken, handler); }
    void PanelManager::remove_ScreenshotTaken(const Ref<CaptureCallback>& handler) { RemoveAtomically(ScreenshotTaken, handler); }

    void PanelManager::Ctor() { screenshotFileName = String::NewFromUTF8(GameTexts::kScreenshotFileName); }

    void PanelManager::Awake()
    {
        audioSource = GetComponent<AudioSource>();
        ResetFlash();
        previewPanel->get_gameObject()->SetActive(false);
        previewPanel->get_transform()->set_localScale(Vector3(0.0f, 0.0f, 1.0f));
        if (backdrop)
            backdrop->get_gameObject()->SetActive(false);
        // Raises PreviewHidden before Start has registered this manager, so a handler cannot count
        // on Instance being this one yet.
        SetMode(0);
        SetObjectsActive(shownDuringCapture, false);
    }

    void PanelManager::Start()
    {
        Instance = RefTo(this);
        const Vector3 position = get_transform()->get_localPosition();
        recordedPosition = Vector2(position.x, position.y);
        if (!HasScreenshotOn())
            return;
        previewPanel->get_gameObject()->SetActive(true);
        SetPreviewSprite(previewPanel->previewImage, GetScreenshotTexture());
        // Without automatic showing the panel object is active and has its sprite, but stays at
        // scale 0 from Awake and in mode 0.
        if (state->autoShowPreview)
            ShowScreenshotPreviewOn();
    }

    // True means that the tween has been started; the mode becomes 1 only in EndShow, 0.3 s later.
    bool PanelManager::ShowScreenshotPreviewOn()
    {
        if (!HasScreenshotOn())
        {
            HidePanelOn();
            SetMode(0);
            return false;
        }
        previewPanel->get_gameObject()->SetActive(true);
        SetPreviewSprite(previewPanel->previewImage, GetScreenshotTexture());
        previewPanel->get_transform()->set_localScale(Vector3(0.0f, 0.0f, 1.0f));
        StartCoroutine(ScaleTween(previewPanel->get_transform(), 0.0f, 1.0f, kPreviewScaleTime, Callback::Bind<&PanelManager::MarkBusy>(RefTo(this)), Callback::Bind<&PanelManager::EndShow>(RefTo(this))));
        return true;
    }

    void PanelManager::HidePreviewOn()
    {
        StartCoroutine(ScaleTween(previewPanel->get_transform(), 1.0f, 0.0f, kPreviewScaleTime, Callback::Bind<&PanelManager::MarkBusy>(RefTo(this)), Callback::Bind<&PanelManager::EndHide>(RefTo(this))));
    }

    void PanelManager::EndShow()
    {
        SetBusy(false);
        SetMode(1);
    }

    void PanelManager::EndHide()
    {
        SetBusy(false);
        SetMode(0);
        // Comes last, so PreviewHidden handlers run while the panel object is still active,
        // already scaled to 0.
        HidePanelOn();
    }

    void PanelManager::HidePanelOn() { previewPanel->get_gameObject()->SetActive(false); }

    int32_t PanelManager::GetModeOn() { return state->mode; }

    // Handlers that ask for the mode still read the old one: going from 1 to 2 they get 1. A mode
    // set by a handler is overwritten when the outer call stores its own. Setting the same mode
    // again raises its event again, and a value outside 0 to 2 is stored without an event.
    void PanelManager::SetMode(int32_t mode)
    {
        if (mode == 0)
            RaisePanelEvent(PreviewHidden);
        else if (mode == 1)
            RaisePanelEvent(PreviewShown);
        else if (mode == 2)
            RaisePanelEvent(PreviewExpanded);
        state->mode = mode;
    }

    // A plain flag and not a count: marking it at each tween step is harmless, and a single false
    // clears it.
    void PanelManager::SetBusy(bool value)
    {
        busy = value;
        if (interactionBehaviour)
            interactionBehaviour->set_enabled(!value);
    }

    // Tests for the holder object, not for a texture on it, so GetScreenshotTexture can still give
    // null after a true here.
    bool PanelManager::HasScreenshotOn() { return static_cast<bool>(GetScreenshotObject()); }

    // The search by name runs only while no live holder is remembered; until one exists, each call
    // searches again.
    Ref<GameObject> PanelManager::GetScreenshotObject()
    {
        // A destroyed holder counts as none.
        if (!Object::op_Implicit(screenshotObject))
            screenshotObject = GameObject::Find(String::NewFromUTF8(GameTexts::kScreenshotObjectName));
        return screenshotObject;
    }

    Ref<Texture2D> PanelManager::GetScreenshotTexture()
    {
        Ref<GameObject> holder = GetScreenshotObject();
        Ref<ScreenshotHolder> kept = holder ? holder->GetComponent<ScreenshotHolder>() : Ref<ScreenshotHolder>();
        return kept ? kept->texture : Ref<Texture2D>();
    }

    // From 0 to 1 in 0.3 s with frames of 0.125 s it writes 0, 0.42 and 0.83, then exactly 1. The
    // loop condition keeps the ratio below 1, so it needs no clamp. A duration of 0 skips the step
    // callback and goes straight to the end.
    Ref<IEnumerator> PanelManager::ScaleTween(Ref<Transform> target, float from, float to, float duration, Ref<Callback> onStep, Ref<Callback> onEnd)
    {
        float elapsed = 0.0f;
        while (elapsed < duration)
        {
            InvokeIfSet(onStep);
            float s = Mathf::Lerp(from, to, elapsed / duration);
            target->set_localScale(Vector3(s, s, 0.0f));
            elapsed += Time::get_deltaTime();
            co_yield nullptr;
        }
        target->set_localScale(Vector3(to, to, 1.0f));
        // Runs in the same frame as the last write, whereas the size tween waits one frame first.
        InvokeIfSet(onEnd);
    }
}
