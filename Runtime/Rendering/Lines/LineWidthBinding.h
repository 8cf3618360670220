#pragma once
// The animation bindings through which curves drive the width multiplier
// of line and trail renderers ("m_Parameters.widthMultiplier"): one
// GenericPropertyBinding per class, made and registered at class
// initialisation while the animation module is present, freed by the class
// clean-up. The setter makes the parameters private first, so a geometry
// job in flight keeps the width it started with.
#include <cstdint>

// The animation module's numbers of the two bindings.
enum LineWidthBindingKind : int32_t
{
    kBindLineRendererWidth = 29,
    kBindTrailRendererWidth = 30
};

void RegisterLineRendererWidthBinding();
void CleanupLineRendererWidthBinding();
void RegisterTrailRendererWidthBinding();
void CleanupTrailRendererWidthBinding();
