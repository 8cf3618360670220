#pragma once
// "TarvoEngine.CanvasRenderer": one UI element's drawable state (mesh,
// colour, materials and pop materials, textures, clipping, cull) handed to
// its canvas, and the conversions between UIVertex lists and separate
// streams. Bound by the UI module's internal calls; a destroyed renderer
// raises NullReferenceException, a destroyed or null material, texture or
// mesh argument reaches the engine as null.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Scripts/Engine/UI/UIVertex.h"

namespace TarvoEngine
{
    class Material;
    class Mesh;
    class Texture;

    class CanvasRenderer : public Component
    {
        TARVO_CLASS_NAMED(CanvasRenderer, Component, "CanvasRenderer", "TarvoEngine", kEngineImage)
    public:
        void SetColor(Color color);
        Color GetColor();
        void EnableRectClipping(Rect rect);
        void DisableRectClipping();
        void set_hasPopInstruction(bool value);
        int32_t get_materialCount();
        // A negative count raises ArgumentException and changes nothing.
        void set_materialCount(int32_t value);
        void SetMaterial(const Ref<Material>& material, int32_t index);
        void set_popMaterialCount(int32_t value);
        void SetPopMaterial(const Ref<Material>& material, int32_t index);
        void SetTexture(const Ref<Texture>& texture);
        void SetAlphaTexture(const Ref<Texture>& texture);
        void SetMesh(const Ref<Mesh>& mesh);
        void Clear();
        bool get_cull();
        void set_cull(bool value);
        int32_t get_absoluteDepth();
        bool get_hasMoved();
        // At least one material slot, the material in slot 0, then the texture.
        void SetMaterialAndTexture(const Ref<Material>& material, const Ref<Texture>& texture);

        // Element k of each stream from verts[k]; then, with indices, the
        // identity index list.
        static void SplitUIVertexStreams(const Ref<List<UIVertex>>& verts, const Ref<List<Vector3>>& positions, const Ref<List<Color32>>& colors,
            const Ref<List<Vector2>>& uv0S, const Ref<List<Vector2>>& uv1S, const Ref<List<Vector3>>& normals, const Ref<List<Vector4>>& tangents,
            const Ref<List<int32_t>>& indices);
        static void SplitUIVertexStreamsNoIndices(const Ref<List<UIVertex>>& verts, const Ref<List<Vector3>>& positions, const Ref<List<Color32>>& colors,
            const Ref<List<Vector2>>& uv0S, const Ref<List<Vector2>>& uv1S, const Ref<List<Vector3>>& normals, const Ref<List<Vector4>>& tangents);
        // verts[k] from the streams' elements at indices[k]; an index outside
        // a stream raises ArgumentException before anything is written.
        static void CreateUIVertexStream(const Ref<List<UIVertex>>& verts, const Ref<List<Vector3>>& positions, const Ref<List<Color32>>& colors,
            const Ref<List<Vector2>>& uv0S, const Ref<List<Vector2>>& uv1S, const Ref<List<Vector3>>& normals, const Ref<List<Vector4>>& tangents,
            const Ref<List<int32_t>>& indices);
    };
}
