#pragma once
// The spinning activity indicator: a view with a style and whether it is
// animating (the host draws nothing).
#include <cstdint>
#include "Platform/Host/HostView.h"

class HostActivityIndicatorView : public HostView
{
public:
    explicit HostActivityIndicatorView(int32_t style) : m_Style(style) {}
    // The default style over the given frame.
    explicit HostActivityIndicatorView(const HostRect& frame) : HostView(frame) {}

    int32_t GetStyle() const { return m_Style; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }

private:
    int32_t m_Style = 0;
    bool m_Animating = false;
};
