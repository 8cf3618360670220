#pragma once
// The scene "ExplosionBench", where explosions are tried out: the test
// bench with its target wall, three explosion prefabs to cycle through (the
// composer's full set; the same with a heatwave; a smaller one throwing dust
// and a spray of debris), two randomly timed fire columns and a perspective
// main camera at the bench's near place, over a floor. A click outside the
// bench's panel places the current explosion where its ray hits the wall or
// the floor. Tools and tests only.
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kBenchObjectName[];
extern const char kBenchCameraName[];
extern const char kBenchWallName[];
// The explosion prefabs in the bench's order, and the debris the third one
// throws.
constexpr int32_t kBenchExplosionCount = 3;
extern const char* const kBenchExplosionNames[kBenchExplosionCount];
extern const char kBenchDebrisName[];
extern const char* const kBenchFireColumnNames[2];
// The explosions' composer size and the floor's top.
constexpr float kBenchBlastSize = 6.0f;
constexpr float kBenchFloorTop = -12.0f;

ScriptedLevel ExplosionBenchScene();
