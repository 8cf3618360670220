#pragma once
// A view of the host's window: a frame in its superview's points (origin top
// left), a background colour, and subviews drawn and hit over it in order,
// the last on top. Views do not own one another: a view leaves its
// superview and lets its subviews go when it is destroyed. The host draws no
// platform views (no compositor), so a view's colour is state only. Main
// thread only.
#include <vector>
#include "Platform/Host/InputSource.h"

struct HostRect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool Contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const HostRect&) const = default;
};

struct CGSize
{
    double width = 0.0;
    double height = 0.0;
};

struct HostColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

class HostView
{
public:
    HostView() = default;
    explicit HostView(const HostRect& frame) : m_Frame(frame) {}
    HostView(const HostView&) = delete;
    HostView& operator=(const HostView&) = delete;
    virtual ~HostView();

    const HostRect& GetFrame() const { return m_Frame; }
    void SetFrame(const HostRect& frame) { m_Frame = frame; }
    // The view's own coordinates: its frame's size at the origin.
    HostRect GetBounds() const { return HostRect{0.0, 0.0, m_Frame.width, m_Frame.height}; }
    const HostColor& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const HostColor& color) { m_BackgroundColor = color; }

    // Moves view from any superview it has to the top of this one's
    // subviews; nothing for null or this view.
    void AddSubview(HostView* view);
    void RemoveFromSuperview();
    HostView* GetSuperview() const { return m_Superview; }
    const std::vector<HostView*>& GetSubviews() const { return m_Subviews; }

    // The deepest view, from the top-most subview down, whose frame covers
    // the point (in this view's coordinates); this view when only it covers
    // it; null outside.
    HostView* HitTest(double x, double y);

    // A touch the view was hit by when it began, in every later phase. A
    // handler answers whether it took the touch; one that does not passes
    // it on to the superview, the next responder.
    virtual bool TouchBegan(const TouchRecord&) { return false; }
    virtual bool TouchMoved(const TouchRecord&) { return false; }
    virtual bool TouchEnded(const TouchRecord&) { return false; }
    virtual bool TouchCancelled(const TouchRecord&) { return false; }
    // Hands the touch to the handler of its phase, from this view up to (not
    // including) stop; false when none took it. A stationary touch has no
    // handler.
    bool DeliverTouch(const TouchRecord& touch, const HostView* stop);

private:
    HostRect m_Frame;
    HostColor m_BackgroundColor;
    HostView* m_Superview = nullptr;
    std::vector<HostView*> m_Subviews;
};

// A view the shell tells of a layout change of the game view.
class ITarvoViewLayoutListener
{
public:
    virtual ~ITarvoViewLayoutListener() = default;
    virtual void OnTarvoUpdateViewLayout() = 0;
};
