/*
 * Maintains the tree of views and finds and feeds the view under a touch. Links run both ways and
 * are changed in pairs, so a destroyed view leaves no pointer to itself in the tree.
 */
#include "Platform/Host/HostView.h"

#include <algorithm>

HostView::~HostView()
{
    RemoveFromSuperview();
    for (HostView* subview : m_Subviews)
        subview->m_Superview = nullptr;
}

void HostView::AddSubview(HostView* view)
{
    if (view == nullptr || view == this)
        return;
    // Leaving the old parent first keeps a view in one list at a time; adding it again to the same
    // parent moves it to the top.
    view->RemoveFromSuperview();
    m_Subviews.push_back(view);
    view->m_Superview = this;
}

void HostView::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<HostView*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

HostView* HostView::HitTest(double x, double y)
{
    if (!GetBounds().Contains(x, y))
        return nullptr;
    for (auto it = m_Subviews.rbegin(); it != m_Subviews.rend(); ++it)
    {
        HostView* subview = *it;
        // The point is shifted into the subview's coordinates: (30, 40) over a frame at (10, 10)
        // becomes (20, 30).
        if (HostView* hit = subview->HitTest(x - subview->m_Frame.x, y - subview->m_Frame.y))
            return hit;
    }
    return this;
}

bool HostView::DeliverTouch(const TouchRecord& touch, const HostView* stop)
{
    for (HostView* view = this; view != nullptr && view != stop; view = view->m_Superview)
    {
        bool taken = false;
        switch (touch.phase)
        {
            case kTouchBegan: taken = view->TouchBegan(touch); break;
            case kTouchMoved: taken = view->TouchMoved(touch); break;
            case kTouchEnded: taken = view->TouchEnded(touch); break;
            case kTouchCanceled: taken = view->TouchCancelled(touch); break;
            default: return false;
        }
        if (taken)
            return true;
    }
    return false;
}
