#pragma once
// The scene "InputTest", where input and the immediate-mode test panels are
// tried out: a touch sender whose began touches focus the point of
// interest under the pointer (a box on the right that also answers a
// click), a point focused at start that glides the camera up a little, the
// movement motor tester's panel on a motor-driven box, a box the active
// input device turns and colours, a box the bindings demo's actions turn
// and colour under its list of bindings, the preferences test panel and
// the two frame-rate read-outs. Tools and tests only.
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kInputTestCameraName[];
extern const char kInputTestPointName[];
extern const char kInputTestMotorName[];
extern const char kInputTestDeviceName[];
extern const char kInputTestBindingsName[];
// Where the clicked point's marker and the start point's marker put the
// camera.
extern const Vector3f kInputTestPointView;
extern const Vector3f kInputTestStartView;
// The clicked point's box in screen points of the 1136 × 640 window, rows
// from the top: its centre.
constexpr float kInputTestPointScreenX = 822.0f;
constexpr float kInputTestPointScreenY = 320.0f;

ScriptedLevel InputTestScene();
