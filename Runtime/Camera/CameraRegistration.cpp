/*
 * Registers the engine classes used by camera rendering through one call that runs a fixed list of
 * registration functions. It keeps no state and returns nothing, so a caller learns nothing about
 * single registrations.
 */
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/FlareLayer.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LegacyGUI/GUIElement.h"
#include "Runtime/Camera/LegacyGUI/GUILayer.h"
#include "Runtime/Camera/LegacyGUI/GUITexture.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Graphics/Mesh/Components/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Components/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Components/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Lines/LineRenderer.h"
#include "Runtime/Graphics/Lines/TrailRenderer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Shaders/Rendering/ShaderVariantCollection.h"

void RegisterCameraClasses()
{
    // The calls run strictly top to bottom. The settings classes go first, the GUI element
    // precedes the GUI texture, and the general renderer precedes the mesh, skinned, sprite, line
    // and trail renderers; keep that order when adding an entry.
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
