#pragma once
// The goal's embers pulse: an Animator on them plays a controller of one
// looping state whose clip drives their emission rate through the particle
// system's animation binding ("EmissionModule.rateOverTime.scalar"): a
// triangle wave that starts at the plain rate, peaks a quarter period in,
// bottoms out three quarters in and is back at the plain rate at the
// period's end, linear in between.
#include <vector>

class AnimatorController;
class Object;
class SampleObjects;

extern const char kGameEmbersPulseName[];
constexpr float kGameEmbersPulsePeriod = 3.0f;
constexpr float kGameEmbersPulseLow = 5.0f;
constexpr float kGameEmbersPulseHigh = 35.0f;

// The rate the clip gives seconds after it started.
float GameEmbersPulseRate(double seconds);

// The clip and its controller, both kept in assets; null, logged, when
// either cannot be made.
AnimatorController* MakeGameEmbersPulse(SampleObjects& objects, std::vector<Object*>& assets);
