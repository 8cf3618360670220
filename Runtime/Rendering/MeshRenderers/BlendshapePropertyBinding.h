#pragma once
// The animation binding of skinned mesh renderers' blend-shape weights:
// float curves whose attribute is "blendShape." and a channel name drive
// that channel's weight. Registered while an animation module is present.
#include <cstdint>

// Custom binding number of the blend-shape weights.
enum { kBlendShapeBindingKind = 20 };

class IAnimationBinding;

// Class initialisation and clean-up of the skinned mesh renderer.
void RegisterBlendshapePropertyBinding();
void CleanupBlendshapePropertyBinding();
// The registered binding, null without an animation module.
const IAnimationBinding* GetBlendshapePropertyBinding();
