#pragma once
// The native side of the script rendering classes' internal calls, one
// registration per class; the start-up registration lists call them.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

class ScriptObject;

// The script record of a GUI texture draw, passed by address: the screen
// rectangle, the source rectangle in texture units, the four borders in
// pixels, the colour, the pass (-1 every pass), the texture and the
// material (may be null).
struct InternalDrawTextureArguments
{
    Rectf screenRect;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    int32_t pass;
    ScriptObject* texture;
    ScriptObject* material;
};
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
