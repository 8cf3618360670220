#pragma once
// The start-up check that the graphics device can run the shaders built for
// it.
#include "Runtime/Core/Strings/CoreString.h"

struct GraphicsCaps;

// Empty when the current device is good enough, else the reason naming the
// GPU (caps' renderer name). Without a current device the null device is
// assumed. Changes nothing.
core::string CheckGpuRequirements(const GraphicsCaps& caps);
