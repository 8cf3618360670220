#pragma once
// Scripted touch lines at GUI points (rows from the top, as the GUI counts
// them; the input script's points count from the bottom left), and the
// centres of GUI rects, for the immediate-mode GUI's process tests.
#include <string>
#include "Platform/Host/Window/HostWindow.h"

namespace GuiTouchLines
{
// Finger 0 down at the point in that frame.
inline std::string TouchAt(int frame, float x, float y)
{
    return std::to_string(frame) + " touches 0 " + std::to_string(int(x)) + " " + std::to_string(HostWindow::kDefaultHeight - int(y)) + "\n";
}

// A touch at the point for the frames from..to, released after.
inline std::string Tap(int from, int to, float x, float y)
{
    std::string lines;
    for (int frame = from; frame <= to; ++frame)
        lines += TouchAt(frame, x, y);
    return lines + std::to_string(to + 1) + " touches\n";
}

inline float CentreX(const float (&r)[4]) { return r[0] + r[2] / 2; }
inline float CentreY(const float (&r)[4]) { return r[1] + r[3] / 2; }
}
