#pragma once
// The lighting library's classes (Light, RenderSettings) and the internal
// calls of the script Light; the registration lists call both.
void RegisterLightingClasses();
void RegisterLightBindings();
