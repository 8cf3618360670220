// The rendering classes' registration table: every name once, without a
// parameter list, and nothing else under these classes.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

namespace
{
    // The complete list the registrations are held to. Order does not matter, since the names are
    // compared as a sorted collection, but spelling and number do: a name listed twice would
    // demand two registrations. Adding, renaming or removing an internal call of these classes
    // means changing this table in the same step.
    const char* const kRenderingNames[] = {
        "TarvoEngine.Camera::get_nearClipPlane", "TarvoEngine.Camera::get_farClipPlane", "TarvoEngine.Camera::get_orthographicSize",
        "TarvoEngine.Camera::set_orthographicSize", "TarvoEngine.Camera::set_orthographic", "TarvoEngine.Camera::get_depth",
        "TarvoEngine.Camera::get_cullingMask", "TarvoEngine.Camera::set_cullingMask", "TarvoEngine.Camera::get_eventMask",
        "TarvoEngine.Camera::INTERNAL_set_backgroundColor", "TarvoEngine.Camera::INTERNAL_get_rect", "TarvoEngine.Camera::INTERNAL_set_rect",
        "TarvoEngine.Camera::INTERNAL_get_pixelRect", "TarvoEngine.Camera::INTERNAL_set_pixelRect", "TarvoEngine.Camera::get_targetTexture",
        "TarvoEngine.Camera::set_targetTexture", "TarvoEngine.Camera::get_pixelWidth", "TarvoEngine.Camera::get_pixelHeight",
        "TarvoEngine.Camera::INTERNAL_get_worldToCameraMatrix", "TarvoEngine.Camera::INTERNAL_get_projectionMatrix", "TarvoEngine.Camera::get_clearFlags",
        "TarvoEngine.Camera::set_clearFlags", "TarvoEngine.Camera::get_targetDisplay", "TarvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
        "TarvoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint", "TarvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
        "TarvoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint", "TarvoEngine.Camera::INTERNAL_CALL_ViewportPointToRay",
        "TarvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay", "TarvoEngine.Camera::get_main", "TarvoEngine.Camera::get_current",
        "TarvoEngine.Camera::get_allCamerasCount", "TarvoEngine.Camera::GetAllCameras", "TarvoEngine.Camera::Render",
        "TarvoEngine.Camera::set_useOcclusionCulling", "TarvoEngine.Camera::INTERNAL_CALL_RaycastTry", "TarvoEngine.Camera::INTERNAL_CALL_RaycastTry2D",
        "TarvoEngine.Renderer::get_enabled", "TarvoEngine.Renderer::set_enabled", "TarvoEngine.Renderer::set_shadowCastingMode",
        "TarvoEngine.Renderer::set_receiveShadows", "TarvoEngine.Renderer::get_material", "TarvoEngine.Renderer::set_material",
        "TarvoEngine.Renderer::get_sharedMaterial", "TarvoEngine.Renderer::set_sharedMaterial", "TarvoEngine.Renderer::get_sharedMaterials",
        "TarvoEngine.Renderer::set_sharedMaterials", "TarvoEngine.Renderer::get_sortingLayerName", "TarvoEngine.Renderer::set_sortingLayerName",
        "TarvoEngine.Renderer::get_sortingLayerID", "TarvoEngine.Renderer::set_sortingLayerID", "TarvoEngine.Renderer::get_sortingOrder",
        "TarvoEngine.Renderer::set_sortingOrder", "TarvoEngine.LineRenderer::INTERNAL_CALL_SetPosition", "TarvoEngine.SortingLayer::GetLayerValueFromID",
        "TarvoEngine.Sprite::INTERNAL_CALL_Create", "TarvoEngine.Sprite::INTERNAL_get_bounds", "TarvoEngine.Sprite::INTERNAL_get_rect",
        "TarvoEngine.Sprite::get_pixelsPerUnit", "TarvoEngine.Sprite::get_texture", "TarvoEngine.Sprite::get_associatedAlphaSplitTexture",
        "TarvoEngine.Sprite::INTERNAL_get_textureRect", "TarvoEngine.Sprite::get_packed", "TarvoEngine.Sprite::INTERNAL_get_border",
        "TarvoEngine.SpriteRenderer::GetSprite_INTERNAL", "TarvoEngine.SpriteRenderer::SetSprite_INTERNAL", "TarvoEngine.SpriteRenderer::INTERNAL_get_color",
        "TarvoEngine.SpriteRenderer::INTERNAL_set_color", "TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV",
        "TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV", "TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding",
        "TarvoEngine.Sprites.DataUtility::Internal_GetMinSize",
        "TarvoEngine.Shader::Find", "TarvoEngine.Shader::PropertyToID",
        "TarvoEngine.Material::Internal_CreateWithShader", "TarvoEngine.Material::Internal_CreateWithMaterial", "TarvoEngine.Material::SetFloatImpl",
        "TarvoEngine.Material::SetIntImpl", "TarvoEngine.Material::INTERNAL_CALL_SetColorImpl", "TarvoEngine.Material::SetTextureImpl",
        "TarvoEngine.Material::INTERNAL_CALL_GetColorImpl", "TarvoEngine.Material::GetTextureImpl",
        "TarvoEngine.Material::INTERNAL_CALL_GetTextureScaleAndOffsetImpl", "TarvoEngine.Material::INTERNAL_CALL_SetTextureOffsetImpl",
        "TarvoEngine.Material::INTERNAL_CALL_SetTextureScaleImpl", "TarvoEngine.Material::HasProperty", "TarvoEngine.Material::get_passCount",
        "TarvoEngine.Material::SetPass", "TarvoEngine.Material::CopyPropertiesFromMaterial", "TarvoEngine.Material::EnableKeyword",
        "TarvoEngine.Material::DisableKeyword", "TarvoEngine.SkinnedMeshRenderer::get_sharedMesh",
        "TarvoEngine.GUILayer::INTERNAL_CALL_HitTest", "TarvoEngine.GUIElement::INTERNAL_CALL_GetScreenRect", "TarvoEngine.GUITexture::set_texture",
        "TarvoEngine.GUITexture::INTERNAL_set_color",
        "TarvoEngine.Mesh::Internal_Create", "TarvoEngine.Mesh::Clear", "TarvoEngine.Mesh::get_canAccess", "TarvoEngine.Mesh::PrintErrorCantAccessMesh",
        "TarvoEngine.Mesh::PrintErrorCantAccessMeshForIndices", "TarvoEngine.Mesh::PrintErrorBadSubmeshIndexTriangles",
        "TarvoEngine.Mesh::PrintErrorBadSubmeshIndexIndices", "TarvoEngine.Mesh::SetArrayForChannelImpl", "TarvoEngine.Mesh::GetAllocArrayFromChannelImpl",
        "TarvoEngine.Mesh::HasChannel", "TarvoEngine.Mesh::ExtractArrayFromList", "TarvoEngine.Mesh::GetIndicesImpl", "TarvoEngine.Mesh::SetTrianglesImpl",
        "TarvoEngine.Mesh::RecalculateBounds", "TarvoEngine.Mesh::RecalculateNormals", "TarvoEngine.Mesh::get_subMeshCount",
        "TarvoEngine.Mesh::set_subMeshCount", "TarvoEngine.Mesh::MarkDynamic", "TarvoEngine.MeshFilter::get_mesh", "TarvoEngine.MeshFilter::get_sharedMesh",
        "TarvoEngine.MeshFilter::set_sharedMesh",
        "TarvoEngine.Texture::Internal_GetWidth", "TarvoEngine.Texture::Internal_GetHeight", "TarvoEngine.Texture::set_filterMode",
        "TarvoEngine.Texture::get_wrapMode", "TarvoEngine.Texture::set_wrapMode", "TarvoEngine.Texture::INTERNAL_get_texelSize",
        "TarvoEngine.Texture2D::Internal_Create", "TarvoEngine.Texture2D::get_whiteTexture", "TarvoEngine.Texture2D::INTERNAL_CALL_SetPixel",
        "TarvoEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear", "TarvoEngine.Texture2D::SetAllPixels32", "TarvoEngine.Texture2D::GetPixels32",
        "TarvoEngine.Texture2D::Apply", "TarvoEngine.Texture2D::INTERNAL_CALL_ReadPixels", "TarvoEngine.Texture2D::EncodeToPNG",
        "TarvoEngine.RenderTexture::Internal_CreateRenderTexture", "TarvoEngine.RenderTexture::Internal_GetWidth", "TarvoEngine.RenderTexture::Internal_GetHeight",
        "TarvoEngine.RenderTexture::Internal_SetWidth", "TarvoEngine.RenderTexture::Internal_SetHeight", "TarvoEngine.RenderTexture::Internal_SetSRGBReadWrite",
        "TarvoEngine.RenderTexture::set_depth", "TarvoEngine.RenderTexture::set_format",
        "TarvoEngine.GL::Vertex3", "TarvoEngine.GL::INTERNAL_CALL_Color", "TarvoEngine.GL::BeginInternal", "TarvoEngine.GL::End", "TarvoEngine.GL::PushMatrix",
        "TarvoEngine.GL::PopMatrix", "TarvoEngine.GL::LoadPixelMatrix", "TarvoEngine.GL::INTERNAL_CALL_LoadProjectionMatrix",
        "TarvoEngine.GL::INTERNAL_set_modelview", "TarvoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2",
        "TarvoEngine.Graphics::Internal_GetMaxDrawMeshInstanceCount", "TarvoEngine.Graphics::Internal_DrawTexture",
        "TarvoEngine.Gizmos::INTERNAL_CALL_DrawLine", "TarvoEngine.Gizmos::INTERNAL_CALL_DrawSphere", "TarvoEngine.Gizmos::INTERNAL_set_color",
    };

    // Selects which registered names the test looks at, so that calls of other classes in the
    // shared table are ignored. The closing "::" makes each prefix stand for one class:
    // "TarvoEngine.Sprite::" does not match "TarvoEngine.SpriteRenderer::Create", nor does
    // "TarvoEngine.Texture::" match a Texture2D name. A class new to the name table needs its
    // prefix here too, or its names are never collected and count as absent. A class in neither
    // table is not checked at all.
    const char* const kRenderingClassPrefixes[] = { "TarvoEngine.Camera::", "TarvoEngine.Renderer::", "TarvoEngine.SortingLayer::",
        "TarvoEngine.Sprite::", "TarvoEngine.SpriteRenderer::", "TarvoEngine.Sprites.DataUtility::", "TarvoEngine.Shader::", "TarvoEngine.Material::",
        "TarvoEngine.LineRenderer::", "TarvoEngine.SkinnedMeshRenderer::", "TarvoEngine.GUILayer::", "TarvoEngine.GUIElement::", "TarvoEngine.GUITexture::",
        "TarvoEngine.Mesh::", "TarvoEngine.MeshFilter::", "TarvoEngine.Texture::", "TarvoEngine.Texture2D::", "TarvoEngine.RenderTexture::",
        "TarvoEngine.GL::", "TarvoEngine.Graphics::", "TarvoEngine.Gizmos::" };

    // Fills the table through the real registration functions, collects the names that belong to
    // the rendering classes and compares them with the list above. It checks names only; that the
    // handlers have the right signatures and results is left to tests that call them, such as
    // RendererBindingsTest.
    TEST(RenderingBindingNames, TheRegistrationTableMatchesTheClassTables)
    {
        // Every registration function declared in RenderingBindings.h is called. Leaving one out
        // would make its names appear as missing, unless something earlier in the process had
        // already registered them.
        RegisterCameraBindings();
        // One function may serve several classes: this one registers the 16 Renderer names and
        // also one each for LineRenderer and SortingLayer. The prefixes therefore go by script
        // class and not by registration function.
        RegisterRendererBindings();
        RegisterSpriteBindings();
        RegisterMaterialBindings();
        RegisterMaterialPropertyBindings();
        RegisterShaderBindings();
        RegisterLegacyGUIBindings();
        RegisterMeshBindings();
        RegisterMeshFilterBindings();
        RegisterTextureBindings();
        RegisterGraphicsBindings();
        RegisterGLBindings();
        RegisterGizmosBindings();

        // Keeps repeats and the order of the walk, so a name found twice is still there twice when
        // the comparison is made.
        std::vector<std::string> registered;
        // The callback captures nothing and gets the vector through the untyped context pointer
        // instead, which is why it casts it back before adding to it. The prefix table is at
        // namespace scope and needs no capture.
        InternalCalls::ForEach(
            [](const InternalCallEntry& entry, void* context) {
                // Copied into a string for the prefix search below and for storing in the result.
                const std::string name = entry.name;
                // Searching backwards from position 0 can only match at the very start, so rfind
                // works as a starts-with test and does not scan the rest of the name. The loop
                // goes on after a match, which adds no repeat because no name can begin with two
                // of these prefixes.
                for (const char* prefix : kRenderingClassPrefixes)
                    if (name.rfind(prefix, 0) == 0)
                        static_cast<std::vector<std::string>*>(context)->push_back(name);
            },
            &registered);
        // A multiset and not a set, because a set would fold two entries of one name into one and
        // hide a double registration. It also asks that repeated registration leaves a single
        // entry: when RendererBindingsTest has run earlier in the same process, the Renderer names
        // have been registered several times by now.
        const std::multiset<std::string> found(registered.begin(), registered.end());
        // Built from the array's own bounds, so the table can grow or shrink without a count to
        // keep in step.
        const std::multiset<std::string> expected(std::begin(kRenderingNames), std::end(kRenderingNames));
        // Works in both directions. A listed name that nobody registers is missing from found, and
        // a registered name that is not listed is surplus in it. A name registered with its
        // parameter list, such as "TarvoEngine.GL::End()", fails both ways at once: it passes the
        // prefix test but equals no entry, and the plain "TarvoEngine.GL::End" is then missing.
        EXPECT_EQ(found, expected);
    }
}
