#pragma once
// "TarvoUI.VertexHelper": the builder a graphic writes its mesh into:
// eight vertex streams of one length and a triangle index list, all pooled
// lists, copied into an engine mesh by FillMesh.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Scripts/Engine/UI/UIVertex.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoEngine
{
    class Mesh;
}

namespace TarvoUI
{
    class VertexHelper : public ScriptObject
    {
        TARVO_CLASS_NAMED(VertexHelper, ScriptObject, "VertexHelper", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        // A mesh refused by FillMesh has at least this many vertices.
        static constexpr int32_t kMaxVertexCount = 65000;

        void Ctor();
        // Also the mesh's vertex channels and the triangles of its submesh 0.
        void Ctor(const Ref<TarvoEngine::Mesh>& m);

        void Clear();
        int32_t get_currentVertCount() { return m_Positions->get_Count(); }
        int32_t get_currentIndexCount() { return m_Indices->get_Count(); }
        void PopulateUIVertex(TarvoEngine::UIVertex& vertex, int32_t i);
        void SetUIVertex(TarvoEngine::UIVertex vertex, int32_t i);
        void FillMesh(const Ref<TarvoEngine::Mesh>& mesh);
        // The lists go back to their pools.
        void Dispose();

        void AddVert(TarvoEngine::Vector3 position, TarvoEngine::Color32 color, TarvoEngine::Vector2 uv0, TarvoEngine::Vector2 uv1, TarvoEngine::Vector3 normal,
            TarvoEngine::Vector4 tangent);
        // No second coordinate, the default normal and tangent.
        void AddVert(TarvoEngine::Vector3 position, TarvoEngine::Color32 color, TarvoEngine::Vector2 uv0);
        // The vertex's third and fourth coordinates are not taken.
        void AddVert(TarvoEngine::UIVertex v);
        void AddTriangle(int32_t idx0, int32_t idx1, int32_t idx2);
        void AddUIVertexQuad(const Ref<Array<TarvoEngine::UIVertex>>& verts);
        // The vertex streams from the list, the indices appended; the third
        // and fourth coordinates of the new vertices are (0, 0).
        void AddUIVertexStream(const Ref<List<TarvoEngine::UIVertex>>& verts, const Ref<List<int32_t>>& indices);
        // A triangle list: one vertex per index.
        void AddUIVertexTriangleStream(const Ref<List<TarvoEngine::UIVertex>>& verts);
        // The triangle list, one vertex per index.
        void GetUIVertexStream(const Ref<List<TarvoEngine::UIVertex>>& stream);

        static inline const TarvoEngine::Vector3 s_DefaultNormal = TarvoEngine::Vector3(0, 0, -1);
        static inline const TarvoEngine::Vector4 s_DefaultTangent = TarvoEngine::Vector4(1, 0, 0, -1);

        Ref<List<TarvoEngine::Vector3>> m_Positions;
        Ref<List<TarvoEngine::Color32>> m_Colors;
        Ref<List<TarvoEngine::Vector2>> m_Uv0S;
        Ref<List<TarvoEngine::Vector2>> m_Uv1S;
        Ref<List<TarvoEngine::Vector2>> m_Uv2S;
        Ref<List<TarvoEngine::Vector2>> m_Uv3S;
        Ref<List<TarvoEngine::Vector3>> m_Normals;
        Ref<List<TarvoEngine::Vector4>> m_Tangents;
        Ref<List<int32_t>> m_Indices;

    private:
        // The third and fourth coordinates as long as the positions.
        void PadExtraCoordinates();
    };
}
