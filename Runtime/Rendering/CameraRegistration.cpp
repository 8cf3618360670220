/*
 * Registers the rendering classes with the engine by calling each class's own registration
 * function in a fixed sequence. Settings come first, then the camera, the legacy GUI classes, the
 * flare layer, the renderers and the sprite classes, with the line and trail renderers last.
 */
#include "Runtime/Rendering/CameraRegistration.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Effects/FlareLayer.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/LegacyGUI/GUIElement.h"
#include "Runtime/Rendering/LegacyGUI/GUILayer.h"
#include "Runtime/Rendering/LegacyGUI/GUITexture.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Runtime/Rendering/Lines/TrailRenderer.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Rendering/ShaderRendering/ShaderVariantCollection.h"

// GUIElement goes before GUITexture, and the renderer base before the mesh, skinned, sprite, line
// and trail renderers. A new renderer class belongs after the base as well.
void RegisterCameraClasses()
{
    RegisterGraphicsSettingsClass();
    RegisterShaderVariantCollectionClass();
    RegisterQualitySettingsClass();
    RegisterCameraClass();
    RegisterGUIElementClass();
    RegisterGUITextureClass();
    RegisterGUILayerClass();
    RegisterFlareLayerClass();
    RegisterRendererClass();
    RegisterMeshFilterClass();
    RegisterMeshRendererClass();
    RegisterSkinnedMeshRendererClass();
    RegisterSpriteClass();
    RegisterSpriteRendererClass();
    RegisterLineRendererClass();
    RegisterTrailRendererClass();
}
