/*
 * Draws bordered textures and laid-out text with the shared GUI materials, which are asked for
 * again at every call. The texture path hands everything to DrawGUITextureWithBorders, while the
 * text path prepares the clip-text material, moves the world matrix to the layout's origin and
 * draws each submesh in each pass. Either one draws nothing when its material is missing.
 */
#include "Runtime/IMGUI/Resources/GUIDrawing.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/Resources/GUIResources.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Rendering/LegacyGUI/GUITextureDrawing.h"
#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/TextRendering/ColorBytes.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/Generators/TextMeshGenerator.h"

void DrawGUITextureWithBorder(const Rectf& rect, Texture* texture, const ColorRGBAf& color, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    Material* material = GetGUIClipMaterial();
    if (material == nullptr)
        return;
    DrawGUITextureWithBorders(rect, texture, left, right, top, bottom, TextRendering::ClampedColorBytes(color), material, -1);
}

Vector2f TextLayoutOrigin(const TextRendering::TextMeshGenerator& layout, const Rectf& rect)
{
    return layout.GetTextOffset(rect);
}

void DrawTextLayout(TextRendering::Font* font, const Rectf& textRect, const TextRendering::TextMeshGenerator& layout)
{
    Material* material = GetGUIClipTextMaterial();
    GfxDevice* device = GetGfxDeviceUnchecked();
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    Mesh* mesh = layout.GetMesh();
    // This comes before the first change to the material or the device, so an early return leaves
    // both as they were.
    if (material == nullptr || device == nullptr || context == nullptr || mesh == nullptr)
        return;
    // The material keeps a sheet of its own, built, so the colour and
    // texture set here are what its passes see.
    if (SharedMaterialData* data = material->AcquireSharedData())
        data->Release(kMemMaterial);
    material->UnshareMaterialData();
    static const int32_t s_Color = Varnith::MakeFastPropertyName("_Color");
    material->SetColor(s_Color, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // Without a font the material keeps the texture it already had.
    if (font != nullptr)
        material->SetTexture(GetMainTexPropertyName(), InstanceIDToObject(font->GetTexture()));
    // Both matrices are read before the translation replaces the world matrix. The translation is
    // not combined with the old world, so a world transform set by the caller does not move the
    // text.
    const Matrix4x4f world = device->GetWorldMatrix();
    const Matrix4x4f view = device->GetViewMatrix();
    const Vector2f origin = TextLayoutOrigin(layout, textRect);
    Matrix4x4f translation;
    translation.SetTranslate(Vector3f(origin.x, origin.y, 0.0f));
    device->SetWorldMatrix(translation);
    const int32_t passes = material->GetPassCount();
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        // SetPass returns the vertex channels the draws below need, so it runs before them, once
        // per pass and not once per submesh.
        const uint32_t channels = uint32_t(material->SetPass(pass, *context));
        for (uint32_t subMesh = 0; subMesh < mesh->GetSubMeshCount(); ++subMesh)
            DrawMeshSubMesh(*device, channels, *mesh, int32_t(subMesh));
    }
    // Setting the view resets the world, so the view goes back first.
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
}
