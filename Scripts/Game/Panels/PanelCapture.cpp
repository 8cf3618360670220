// The panel manager's capture: the read of the presented frame, the flash
// and the holder that keeps the texture across scene loads.
#include "Scripts/Game/Panels/PanelManager.h"

#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Audio/AudioSource.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Panels/PanelState.h"
#include "Scripts/UI/Core/Graphic.h"
#include "Scripts/UI/Graphics/Image.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        constexpr int32_t kCaptureFormatArgb32 = 5;
        constexpr float kFlashTime = 0.3f;
        constexpr float kSpritePixelsPerUnit = 100.0f;
    }

    void PanelManager::SetObjectsActive(const Ref<Array<Ref<GameObject>>>& objects, bool active)
    {
        // A null array counts as an empty one, and entries that are null or already destroyed are
        // skipped below.
        if (!objects)
            return;
        for (int32_t i = 0; i < objects->GetLength(); ++i)
            if (Object::op_Implicit((*objects)[i]))
                (*objects)[i]->SetActive(active);
    }

    // Unless the full screen is wanted, the result is the largest centred square. 1920 x 1080
    // gives x = 420 and a side of 1080; 1080 x 1920 gives y = 420 and the same side. Equal sides
    // take the last branch with an offset of 0.
    Rect PanelManager::CaptureRect(int32_t width, int32_t height, bool fullScreen)
    {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        if (fullScreen)
            return Rect(0.0f, 0.0f, w, h);
        if (width < height)
            return Rect(0.0f, (h - w) * 0.5f, w, w);
        return Rect((w - h) * 0.5f, 0.0f, h, h);
    }

    void PanelManager::TakeScreenshotOn()
    {
        // The old file goes before the coroutine starts; the call then returns while the new
        // capture is still pending.
        DeleteOldScreenshot(ScreenshotPath());
        StartCoroutine(CaptureScreen());
    }

    Ref<IEnumerator> PanelManager::CaptureScreen()
    {
        // Both lists are switched before the wait so that the frame about to be read is drawn with
        // the change. They are switched back only after the pixels are read, and the flash starts
        // after that, so it cannot appear in the picture.
        SetObjectsActive(shownDuringCapture, true);
        SetObjectsActive(hiddenDuringCapture, false);
        // The presented frame's back buffer, before the present swaps it.
        co_yield New<WaitForEndOfFrame>();
        const Rect area = CaptureRect(Screen::get_width(), Screen::get_height(), fullScreenCapture);
        const int32_t width = static_cast<int32_t>(area.get_width());
        const int32_t height = static_cast<int32_t>(area.get_height());
        // The holder still refers to the texture of the last announced capture; OnCaptureFlashDone
        // destroys that one when it stores this one.
        capture = New<Texture2D>(width, height, kCaptureFormatArgb32, false);
        capture->ReadPixels(area, 0, 0);
        capture->Apply();
        SetObjectsActive(shownDuringCapture, false);
        SetObjectsActive(hiddenDuringCapture, true);
        Flash();
        co_yield nullptr;
    }

    void PanelManager::ResetFlash()
    {
        // A finished fade leaves the alpha at 0, so it has to be restored before the next flash
        // can be seen.
        Color colour = flash->get_color();
        colour.a = 1.0f;
        flash->set_color(colour);
        flash->get_gameObject()->SetActive(false);
    }

    void PanelManager::Flash()
    {
        ResetFlash();
        flash->get_gameObject()->SetActive(true);
        if (audioSource && captureSound)
            audioSource->PlayOneShot(captureSound, 1.0f);
        // The fade runs from opaque to clear, calls MarkBusy on each step and ends in EndFlash,
        // which is what announces the capture. Listeners therefore hear of it only after the
        // flash.
        StartCoroutine(FadeTween(flash, 1.0f, 0.0f, kFlashTime, Callback::Bind<&PanelManager::MarkBusy>(RefTo(this)), Callback::Bind<&PanelManager::EndFlash>(RefTo(this))));
    }

    void PanelManager::EndFlash()
    {
        SetBusy(true);
        OnCaptureFlashDone();
    }

    // The holder is looked up by its object's name and made on the first capture. An object
    // already bearing that name must carry a ScreenshotHolder, because its texture is used without
    // a check.
    void PanelManager::OnCaptureFlashDone()
    {
        Ref<GameObject> holderObject = GameObject::Find(String::NewFromUTF8(GameTexts::kScreenshotObjectName));
        Ref<ScreenshotHolder> holder;
        if (!holderObject)
        {
            holderObject = New<GameObject>(String::NewFromUTF8(GameTexts::kScreenshotObjectName));
            holder = holderObject->AddComponent<ScreenshotHolder>();
        }
        else
            holder = holderObject->GetComponent<ScreenshotHolder>();
        Object::DontDestroyOnLoad(holderObject);
        // Each capture is screen-sized: the one it replaces goes at once.
        Ref<Texture2D> previous = holder->texture;
        holder->texture = capture;
        // The comparison keeps the texture just stored from being destroyed if the holder already
        // had it.
        if (Object::op_Implicit(previous) && previous != capture)
            Object::Destroy(previous);
        // The handlers are null when nobody listens. Invoking the local copy lets a handler remove
        // itself during the call, as TakeScreenshotButton does.
        if (const Ref<CaptureCallback> handlers = ScreenshotTaken.Get())
            handlers->Invoke(capture);
    }

    void PanelManager::SetPreviewSprite(const Ref<TarvoUI::Image>& image, const Ref<Texture2D>& texture)
    {
        // The image is emptied first, so a null or destroyed texture leaves it blank instead of
        // showing the previous capture.
        image->set_sprite(Ref<Sprite>());
        if (!Object::op_Implicit(texture))
            return;
        const Rect whole(0.0f, 0.0f, static_cast<float>(texture->get_width()), static_cast<float>(texture->get_height()));
        image->set_sprite(Sprite::Create(texture, whole, Vector2(0.5f, 0.5f), kSpritePixelsPerUnit));
    }

    Ref<IEnumerator> PanelManager::FadeTween(Ref<TarvoUI::Graphic> target, float from, float to, float duration, Ref<Callback> onStep, Ref<Callback> onEnd)
    {
        float elapsed = 0.0f;
        // With a duration of 0.3 and frames of 0.15 seconds the flash gets alpha 1, then 0.5, and
        // the loop ends. A duration of zero skips the loop and so never divides by it.
        while (elapsed < duration)
        {
            Color colour = target->get_color();
            colour.a = Mathf::Lerp(from, to, elapsed / duration);
            target->set_color(colour);
            if (onStep)
                onStep->Invoke();
            elapsed = Mathf::Clamp01(elapsed + Time::get_deltaTime());
            co_yield nullptr;
        }
        // The last step seldom lands on the duration, so the end value is set exactly here. It is
        // kept for one frame before a fully faded object is switched off, and onEnd follows a
        // frame later.
        Color colour = target->get_color();
        colour.a = to;
        target->set_color(colour);
        co_yield nullptr;
        if (to == 0.0f)
            target->get_gameObject()->SetActive(false);
        co_yield nullptr;
        if (onEnd)
            onEnd->Invoke();
    }
}
