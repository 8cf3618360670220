#pragma once
// The scene "StatsBenchmark": a camera carrying the statistics overlay
// (tone on), the cube-grid benchmark (6000 wanted, 5832 built, the summary
// after 4 s) and the frame-time label, beside both frame-rate read-outs.
#include "tools/DataBuilder/ScriptedData.h"

extern const char kStatsBenchmarkCameraName[];

ScriptedLevel StatsBenchmarkScene();
