#pragma once
// The operations of the small value types (colours, rectangles, boxes,
// planes, rays), added to their registrations in the engine image's
// value-type registration (a class registers once).
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    struct Color;
    struct Color32;
    struct Bounds;
    struct LayerMask;
    struct Rect;
    struct Ray;
    struct Plane;
}

void RegisterColorMembers(ScriptClassBuilder<TarvoEngine::Color>& b);
void RegisterColor32Members(ScriptClassBuilder<TarvoEngine::Color32>& b);
void RegisterBoundsMembers(ScriptClassBuilder<TarvoEngine::Bounds>& b);
void RegisterLayerMaskMembers(ScriptClassBuilder<TarvoEngine::LayerMask>& b);
void RegisterRectMembers(ScriptClassBuilder<TarvoEngine::Rect>& b);
void RegisterRayMembers(ScriptClassBuilder<TarvoEngine::Ray>& b);
void RegisterPlaneMembers(ScriptClassBuilder<TarvoEngine::Plane>& b);
