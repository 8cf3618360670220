#pragma once
// The native side of the script rendering classes' internal calls, one
// registration per class; the start-up registration lists call them.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Serialization/ValueTypes/DrawTextureArguments.h"

class ScriptObject;

// The texture and material resolved to their engine objects (null when
// absent or destroyed), drawn with pixel scale 1.
void DrawTextureFromArguments(const InternalDrawTextureArguments& arguments);

void RegisterCameraBindings();
void RegisterSpriteBindings();
void RegisterMeshBindings();
void RegisterMeshFilterBindings();
void RegisterRendererBindings();
void RegisterMaterialBindings();
void RegisterMaterialPropertyBindings();
void RegisterShaderBindings();
void RegisterTextureBindings();
void RegisterGraphicsBindings();
void RegisterGLBindings();
void RegisterGizmosBindings();
void RegisterLegacyGUIBindings();
