/*
 * Covers the game view with a clear touch catcher and keeps its frame, and its subviews' frames,
 * in step with that view.
 */
#include "Classes/Video/CancelOnTouchView.h"

#include "Classes/Video/MovieSupport.h"

CancelOnTouchView::CancelOnTouchView(std::function<void()> onTouch) : HostView(MovieRootViewBounds()), m_OnTouch(std::move(onTouch))
{
    SetBackgroundColor(HostColor());
}

bool CancelOnTouchView::TouchEnded(const TouchRecord&)
{
    // The block may take the view away: it runs from a copy.
    const std::function<void()> onTouch = m_OnTouch;
    // Calling an empty std::function would throw std::bad_function_call.
    if (onTouch)
        onTouch();
    return true;
}

void CancelOnTouchView::OnTarvoUpdateViewLayout()
{
    const HostRect bounds = MovieRootViewBounds();
    SetFrame(bounds);
    for (HostView* subview : GetSubviews())
        subview->SetFrame(bounds);
}
