/*
 * Builds the reset values of the tuning record at compile time and places them in the global
 * record, so they can be read even by constructors of other static objects.
 */
#include "Runtime/Physics2D/Physics2DTuning.h"

#include "Runtime/Physics2D/Physics2DConstants.h"

namespace
{
constexpr Physics2DTuning MakeDefaultPhysics2DTuning()
{
    Physics2DTuning tuning = {};
    tuning.contactOffset = 0.01f;
    tuning.velocityThreshold = 1.0f;
    tuning.maxLinearCorrection = 0.2f;
    tuning.maxAngularCorrection = 8.0f * kPhysics2DDegreesToRadians;
    tuning.maxTranslation = 100.0f;
    // Squares are stored beside their limits, so whoever changes a limit must write both: 100 goes
    // with 10000.
    tuning.maxTranslationSquared = tuning.maxTranslation * tuning.maxTranslation;
    tuning.maxRotation = 360.0f * kPhysics2DDegreesToRadians;
    tuning.maxRotationSquared = tuning.maxRotation * tuning.maxRotation;
    tuning.baumgarteScale = 0.2f;
    tuning.baumgarteTimeOfImpactScale = 0.75f;
    tuning.timeToSleep = 0.5f;
    tuning.linearSleepTolerance = 0.01f;
    tuning.angularSleepTolerance = 2.0f * kPhysics2DDegreesToRadians;
    return tuning;
}
}

constinit Physics2DTuning g_Physics2DTuning = MakeDefaultPhysics2DTuning();
