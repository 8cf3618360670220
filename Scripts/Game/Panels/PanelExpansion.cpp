// The panel manager's expanded preview: a click grows the shown preview
// over the backdrop to nearly the whole screen (or shares the expanded
// one), a collapse returns it to the layout the preview panel recorded.
#include "Scripts/Game/Panels/PanelManager.h"

#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Panels/PreviewPanel.h"
#include "Scripts/UI/Controls/Button.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        constexpr float kExpandTime = 0.3f;
        constexpr float kBackdropTime = 0.2f;
        constexpr float kBackdropAlpha = 0.7f;
        // A fraction of the screen's shorter side, taken off both the width and the height.
        constexpr float kExpandMargin = 0.3f;

        // The shape the rotation, position and size tweens share: the from
        // value written first, t = elapsed / duration with the elapsed time
        // clamped to 0..1, the per-step callback after each write; the end
        // writes the to value and, when it has an end callback, waits a
        // frame before it.
        template<class Value, class Interpolate, class Write>
        Ref<IEnumerator> ClampedTween(Value from, Value to, float duration, Interpolate interpolate, Write write, Ref<Action<>> onStep, Ref<Action<>> onEnd)
        {
            // The arguments are taken by value because the coroutine goes on using them in later
            // frames, after the caller has returned. The duration has to stay within 1 s, since
            // elapsed is capped at 1 and the loop ends only when elapsed reaches the duration.
            float elapsed = 0.0f;
            write(from);
            // With 0.3 s and frames of 0.125 s the loop writes at t = 0, 0.42 and 0.83; elapsed is
            // then 0.375, and the exact end value is written below. A duration of 0 skips the
            // loop, so there is no division by zero and no step callback.
            while (elapsed < duration)
            {
                write(interpolate(from, to, Mathf::Clamp01(elapsed / duration)));
                if (onStep)
                    onStep->Invoke();
                elapsed = Mathf::Clamp01(elapsed + Time::get_deltaTime());
                co_yield nullptr;
            }
            write(to);
            if (!onEnd)
                co_return;
            // The end value stands for one frame before the callback changes the mode.
            co_yield nullptr;
            onEnd->Invoke();
        }
    }

    // Full screen on 1920 × 1080: m = 1080 × 0.3 = 324, giving 1596 × 756. Otherwise the size
    // follows the shorter side alone, 0.3 of it wide and 0.4 of it high: 324 × 432 on the same
    // screen, and equally on 1080 × 1920.
    Vector2 PanelManager::ExpandedSize(int32_t width, int32_t height, bool fullScreen)
    {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        if (fullScreen)
        {
            const float m = Mathf::Min(w, h) * kExpandMargin;
            return Vector2(w - m, h - m);
        }
        const float a = width < height ? w : h;
        return Vector2(a * 0.6f * 0.5f, a * 0.8f * 0.5f);
    }

    // A click in mode 0 does nothing. The busy check keeps a second click during a transition from
    // starting another set of tweens on the same transforms.
    void PanelManager::OnPreviewClickedOn()
    {
        if (busy)
            return;
        const int32_t mode = GetModeOn();
        if (mode == 2)
            ShareWithText(GetShareText());
        else if (mode == 1)
        {
            ShowBackdrop(true);
            ExpandPreview();
        }
    }

    // Three tweens of equal length run side by side: the preview turns upright and grows while the
    // manager's own transform moves to the local origin. The size tween alone carries callbacks,
    // so busy and the mode change have one source; it also waits a frame at its end, by which time
    // the other two have written their final values.
    void PanelManager::ExpandPreview()
    {
        const Vector2 target = ExpandedSize(Screen::get_width(), Screen::get_height(), fullScreenCapture);
        Ref<Transform> preview = previewPanel->get_transform();
        StartCoroutine(RotationTween(preview, preview->get_rotation(), Quaternion::get_identity(), kExpandTime));
        const Vector3 position = get_transform()->get_localPosition();
        // Taken afresh at each expansion, so a collapse returns to where the root stood just
        // before it and not to the place recorded in Start.
        recordedPosition = Vector2(position.x, position.y);
        StartCoroutine(PositionTween(get_transform(), recordedPosition, Vector2(0.0f, 0.0f), kExpandTime));
        StartCoroutine(SizeTween(previewPanel->GetComponent<RectTransform>(), previewPanel->GetSize(), target, kExpandTime,
            Callback::Bind<&PanelManager::MarkBusy>(RefTo(this)), Callback::Bind<&PanelManager::EndExpand>(RefTo(this))));
    }

    void PanelManager::CollapsePreviewOn()
    {
        if (busy)
            return;
        ShowBackdrop(false);
        Ref<Transform> preview = previewPanel->get_transform();
        StartCoroutine(RotationTween(preview, preview->get_rotation(), previewPanel->recordedRotation, kExpandTime));
        // Starts from the fixed origin, where the expansion leaves the root, and not from the
        // root's current position.
        StartCoroutine(PositionTween(get_transform(), Vector2(0.0f, 0.0f), recordedPosition, kExpandTime));
        StartCoroutine(SizeTween(previewPanel->GetComponent<RectTransform>(), previewPanel->GetSize(), previewPanel->recordedSize, kExpandTime,
            Callback::Bind<&PanelManager::MarkBusy>(RefTo(this)), Callback::Bind<&PanelManager::EndCollapse>(RefTo(this))));
    }

    void PanelManager::EndExpand()
    {
        // Busy is cleared before the mode event is raised, so a PreviewExpanded handler that calls
        // back into the manager is not turned away by the busy checks.
        SetBusy(false);
        SetMode(2);
    }

    void PanelManager::EndCollapse()
    {
        SetBusy(false);
        SetMode(1);
    }

    void PanelManager::ShowBackdrop(bool show)
    {
        if (!backdrop)
            return;
        // Switched on for the fade out as well, because the fade needs a visible object;
        // EndBackdrop then undoes all three settings.
        backdrop->get_gameObject()->SetActive(true);
        backdrop->set_enabled(true);
        backdrop->set_interactable(true);
        Ref<TarvoUI::Graphic> image = backdrop->get_image();
        // Both fades use fixed end values, 0 and 0.7, whatever alpha the image has at that moment.
        // At 0.2 s they end before the 0.3 s tweens.
        if (show)
            StartCoroutine(FadeTween(image, 0.0f, kBackdropAlpha, kBackdropTime, Ref<Callback>(), Ref<Callback>()));
        else
            StartCoroutine(FadeTween(image, kBackdropAlpha, 0.0f, kBackdropTime, Ref<Callback>(), Callback::Bind<&PanelManager::EndBackdrop>(RefTo(this))));
    }

    // Runs after the fade out only, so an expanded preview keeps its backdrop active and
    // clickable.
    void PanelManager::EndBackdrop()
    {
        backdrop->get_gameObject()->SetActive(false);
        backdrop->set_enabled(false);
        backdrop->set_interactable(false);
    }

    // The write lambda captures the target by value, which keeps the reference valid across the
    // frames the tween runs. The same holds for the position and size tweens.
    Ref<IEnumerator> PanelManager::RotationTween(Ref<Transform> target, Quaternion from, Quaternion to, float duration)
    {
        return ClampedTween(
            from, to, duration, [](Quaternion a, Quaternion b, float t) { return Quaternion::Lerp(a, b, t); },
            [target](Quaternion value) { target->set_rotation(value); }, Ref<Callback>(), Ref<Callback>());
    }

    Ref<IEnumerator> PanelManager::PositionTween(Ref<Transform> target, Vector2 from, Vector2 to, float duration)
    {
        return ClampedTween(
            from, to, duration, [](Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); },
            [target](Vector2 value) { target->set_localPosition(Vector3(value.x, value.y, 0.0f)); }, Ref<Callback>(), Ref<Callback>());
    }

    // Unlike the two tweens above it passes callbacks on, which is how expansion and collapse mark
    // the manager busy and finish.
    Ref<IEnumerator> PanelManager::SizeTween(Ref<RectTransform> target, Vector2 from, Vector2 to, float duration, Ref<Callback> onStep, Ref<Callback> onEnd)
    {
        return ClampedTween(
            from, to, duration, [](Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); },
            [target](Vector2 value) { target->set_sizeDelta(value); }, onStep, onEnd);
    }
}
