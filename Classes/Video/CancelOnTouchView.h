#pragma once
// A clear view over the whole game view that swallows touches: one that
// ends runs its block (one that is cancelled does not). After a layout
// change it and its subviews take the game view's bounds again.
#include <functional>
#include "Platform/Host/HostView.h"

class CancelOnTouchView : public HostView, public ITarvoViewLayoutListener
{
public:
    // Framed as the running controller's game view (empty without one).
    explicit CancelOnTouchView(std::function<void()> onTouch);

    bool TouchBegan(const TouchRecord&) override { return true; }
    bool TouchMoved(const TouchRecord&) override { return true; }
    bool TouchEnded(const TouchRecord&) override;
    bool TouchCancelled(const TouchRecord&) override { return true; }
    void OnTarvoUpdateViewLayout() override;

private:
    std::function<void()> m_OnTouch;
};
