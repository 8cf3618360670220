/*
 * Routes left clicks and submits through Press, which invokes the event only while the button is
 * active and interactable. A submit has no pointer release to end its pressed look, so a coroutine
 * does that.
 */
#include "Scripts/UI/Controls/Button.h"

#include "Scripts/Engine/Time/Time.h"

namespace TarvoUI
{
    void Button::Ctor()
    {
        m_OnClick = New<ButtonClickEvent>();
        Selectable::Ctor();
    }

    void Button::Press()
    {
        if (!IsActive() || !IsInteractable())
            return;
        m_OnClick->Invoke();
    }

    void Button::OnPointerClick(const Ref<PointerEventInfo>& eventInfo)
    {
        if (eventInfo->button != PointerButton::Left)
            return;
        Press();
    }

    void Button::OnSubmit(const Ref<BaseEventInfo>&)
    {
        Press();
        // The listeners have just run and may have disabled the button, so the conditions are
        // tested again before the coroutine starts.
        if (!IsActive() || !IsInteractable())
            return;
        ApplyState(InteractionState::Pressed, false);
        StartCoroutine(HoldPressedLook());
    }

    Ref<IEnumerator> Button::HoldPressedLook()
    {
        const float fadeTime = m_Colors.get_fadeDuration();
        float elapsed = 0;
        while (elapsed < fadeTime)
        {
            elapsed += TarvoEngine::Time::get_unscaledDeltaTime();
            co_yield nullptr;
        }
        // The state is read after the wait, so a change made meanwhile is what shows.
        ApplyState(m_CurrentState, false);
    }
}
