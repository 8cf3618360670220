#pragma once
// "TileMapKit.ImmediatePreview": drawing brush previews at once on the
// current render target with a material's passes: meshes, renderers with
// their materials (remapped, or through an override material), sprites as
// quads and whole object hierarchies. Editor previews only: nothing in the
// player draws them. Not re-entrant: the preview statics are shared scratch.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Kits/KitTexts.h"

namespace TileMapKit
{
    class Brush;
    class ITileContext;
    class MaterialMappings;
    class TileData;

    class ImmediatePreview : public ScriptObject
    {
        TARVO_CLASS_NAMED(ImmediatePreview, ScriptObject, "ImmediatePreview", "TileMapKit", KitTexts::kGameImage)
    public:
        // Hide flags of the preview's own objects: hidden and never saved.
        static constexpr TarvoEngine::HideFlags kPreviewObjectFlags = TarvoEngine::HideFlags::HideAndDontSave;

        // The shared preview tile and renderer list, the quad's corners and
        // triangles.
        static void StaticCtor();

        // The preview tile reset, painted by the brush with the rotation.
        static Ref<TileData> PreparePreviewTile(const Ref<ITileContext>& context, const Ref<Brush>& brush, int32_t rotation);
        // The secondary material when chosen, else the primary; both made on
        // first use from their shaders (a missing one logs and falls back).
        static Ref<TarvoEngine::Material> get_PreviewMaterial();
        static bool get_UseSecondaryMaterial() { return s_UseSecondaryMaterial; }
        static void set_UseSecondaryMaterial(bool value) { s_UseSecondaryMaterial = value; }
        static TarvoEngine::Matrix4x4 get_PreviewMatrix() { return s_PreviewMatrix; }
        // The reusable renderer list of DrawHierarchy.
        static Ref<List<Ref<TarvoEngine::Renderer>>> get_Renderers();
        static void set_PreviewMatrix(TarvoEngine::Matrix4x4 value) { s_PreviewMatrix = value; }

        static void DrawMesh(const Ref<TarvoEngine::Material>& material, const Ref<TarvoEngine::Mesh>& mesh, TarvoEngine::Matrix4x4 matrix);
        static void DrawRenderer(const Ref<TarvoEngine::Material>& overrideMaterial, const Ref<TarvoEngine::Mesh>& mesh, const Ref<TarvoEngine::Renderer>& renderer,
            const Ref<MaterialMappings>& mappings, TarvoEngine::Matrix4x4 matrix);
        static void DrawSprite(const Ref<TarvoEngine::Material>& overrideMaterial, const Ref<TarvoEngine::SpriteRenderer>& renderer, TarvoEngine::Matrix4x4 matrix);
        // Every enabled renderer under the root, inactive ones included; the
        // renderer list is emptied however drawing ends.
        static void DrawHierarchy(const Ref<TarvoEngine::Material>& overrideMaterial, const Ref<TarvoEngine::Transform>& root, TarvoEngine::Matrix4x4 matrix,
            const Ref<MaterialMappings>& mappings);
        // The target of the material's first place among the sources, or the
        // material itself.
        static Ref<TarvoEngine::Material> RemapMaterial(const Ref<MaterialMappings>& mappings, const Ref<TarvoEngine::Material>& material);
        static Ref<TarvoEngine::Mesh> GetSharedMesh(const Ref<TarvoEngine::Renderer>& renderer);
        static Ref<TarvoEngine::Mesh> GetQuadMesh();
        static TarvoEngine::Rect GetSpriteUvRect(const Ref<TarvoEngine::Sprite>& sprite);
        // A texel rectangle of a texture of that size in texture coordinates.
        static TarvoEngine::Rect UvRectOf(TarvoEngine::Rect textureRect, float textureWidth, float textureHeight);
        // The quad mesh set to show the rectangle.
        static Ref<TarvoEngine::Mesh> GetQuadForUvRect(TarvoEngine::Rect rect);

    private:
        static Ref<TarvoEngine::Material> MakePreviewMaterial(const char* shaderName, const char* missingMessage);

        static inline StaticRef<TileData> s_PreviewTile;
        static inline StaticRef<TarvoEngine::Material> s_PrimaryMaterial;
        static inline StaticRef<TarvoEngine::Material> s_SecondaryMaterial;
        static inline bool s_UseSecondaryMaterial = false;
        static inline TarvoEngine::Matrix4x4 s_PreviewMatrix{};
        static inline StaticRef<List<Ref<TarvoEngine::Renderer>>> s_Renderers;
        static inline StaticRef<Array<TarvoEngine::Vector3>> s_QuadVertices;
        static inline StaticRef<Array<int32_t>> s_QuadTriangles;
        static inline StaticRef<Array<TarvoEngine::Vector2>> s_QuadUVs;
        static inline StaticRef<TarvoEngine::Mesh> s_QuadMesh;
    };
}
