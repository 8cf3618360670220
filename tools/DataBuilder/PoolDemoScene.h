#pragma once
// The scene "PoolDemo", where the spawn pools are tried out: a pool "Demo"
// with its marker, the row demo that makes its own pool "Delayed" once it
// is switched on after half a second (the creation logger names it), the
// front end's row and particle demo over the pools "Row" and "Effects",
// the endless particle test and a pooled sound loop. Every pooled shape,
// puff and blip logs its spawn and despawn. Tools and tests only.
#include "tools/DataBuilder/ScriptedData.h"

extern const char kPoolDemoRowShapeName[];
extern const char kPoolDemoPuffName[];
extern const char kPoolDemoBlipName[];
// The seconds after which the row demo that makes the pool "Delayed"
// starts.
constexpr float kPoolDemoDelayedStart = 0.5f;

ScriptedLevel PoolDemoScene();
