#pragma once
// The spinning activity indicator: a style and whether it is animating
// (the host draws nothing).
#include <cstdint>

class HostActivityIndicatorView
{
public:
    explicit HostActivityIndicatorView(int32_t style) : m_Style(style) {}

    int32_t GetStyle() const { return m_Style; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }

private:
    int32_t m_Style;
    bool m_Animating = false;
};
