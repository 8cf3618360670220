#pragma once
// The tuning record of the 2D physics: one block of floats that the settings
// fill (Physics2DSettings::ApplyToLibrary) and the 2D physics reads. The
// packaged library compiles its own tuning in; of this record it takes only
// the contact offset (the polygon skin radius) and the velocity threshold
// (each fixture's restitution threshold), which the colliders pass on.
// Main thread only.

struct Physics2DTuning
{
    float contactOffset;
    float velocityThreshold;
    float maxLinearCorrection;
    // Radians.
    float maxAngularCorrection;
    float maxTranslation;
    float maxTranslationSquared;
    // Radians.
    float maxRotation;
    float maxRotationSquared;
    float baumgarteScale;
    float baumgarteTimeOfImpactScale;
    float timeToSleep;
    float linearSleepTolerance;
    // Radians.
    float angularSleepTolerance;
};

// The process's record; holds the reset values until settings are applied.
// Contacts and shape tests read it per call, so it is a record fixed before
// the program starts rather than one made on first use behind a guard.
extern Physics2DTuning g_Physics2DTuning;
inline Physics2DTuning& GetPhysics2DTuning() { return g_Physics2DTuning; }
