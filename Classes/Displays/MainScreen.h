#pragma once
// The host's main screen as the shell sees it: the open window's, else the
// headless screen of the game's reference device (1136 x 640 pixels,
// landscape, scale 1).
#include <cstdint>
#include "Platform/Host/Window/HostWindow.h"

struct HostMainScreen
{
    // In points.
    int32_t width;
    int32_t height;
    // Pixels per point.
    float scale;
};

inline constexpr int32_t kHeadlessScreenWidth = HostWindow::kDefaultWidth;
inline constexpr int32_t kHeadlessScreenHeight = HostWindow::kDefaultHeight;

HostMainScreen GetHostMainScreen();
