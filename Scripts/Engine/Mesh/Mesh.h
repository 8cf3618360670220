#pragma once
// "TarvoEngine.Mesh": creating and clearing a native mesh, its triangle
// lists per submesh, bounds, normals and the dynamic mark; the internal
// calls that read and write its vertex channels, and the generic forms over
// them, one body for every element type scripts pass (vectors, colours,
// integers of triangle lists). "TarvoEngine.MeshFilter": the mesh a mesh
// renderer draws.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class Mesh : public Object
    {
        TARVO_CLASS_NAMED(Mesh, Object, "Mesh", "TarvoEngine", kEngineImage)
    public:
        enum class InternalShaderChannel : int32_t
        {
            Vertex = 0,
            Normal = 1,
            Color = 2,
            TexCoord0 = 3,
            TexCoord1 = 4,
            TexCoord2 = 5,
            TexCoord3 = 6,
            Tangent = 7,
        };
        // The components' format; every form below passes Float unless the
        // caller names another. Color is four bytes per colour (Color32).
        enum class InternalVertexChannelType : int32_t
        {
            Float = 0,
            Color = 2,
        };

        // 3 for positions and normals, 4 for colours and tangents, 2 for
        // texture coordinates; any other channel raises ArgumentException.
        // A new empty native mesh.
        void Ctor();
        // Removes vertex data and triangles, keeping the vertex layout.
        void Clear() { Clear(true); }
        void Clear(bool keepVertexLayout);
        void MarkDynamic();
        void RecalculateBounds();
        void RecalculateNormals();
        int32_t get_subMeshCount();
        // A negative count is logged and changes nothing.
        void set_subMeshCount(int32_t value);

        Ref<Array<Vector3>> get_vertices() { return GetAllocArrayFromChannel<Vector3>(InternalShaderChannel::Vertex); }
        void set_vertices(const Ref<Array<Vector3>>& value) { SetChannelFromArray(InternalShaderChannel::Vertex, value); }
        Ref<Array<Vector3>> get_normals() { return GetAllocArrayFromChannel<Vector3>(InternalShaderChannel::Normal); }
        void set_normals(const Ref<Array<Vector3>>& value) { SetChannelFromArray(InternalShaderChannel::Normal, value); }
        Ref<Array<Vector2>> get_uv() { return GetAllocArrayFromChannel<Vector2>(InternalShaderChannel::TexCoord0); }
        void set_uv(const Ref<Array<Vector2>>& value) { SetChannelFromArray(InternalShaderChannel::TexCoord0, value); }

        // Submesh 0 after the submesh count is made 1.
        void set_triangles(const Ref<Array<int32_t>>& triangles);
        void SetTriangles(const Ref<Array<int32_t>>& triangles, int32_t submesh) { SetTriangles(triangles, submesh, true); }
        void SetTriangles(const Ref<Array<int32_t>>& triangles, int32_t submesh, bool calculateBounds);
        // An empty array when the submesh is out of range (logged).
        Ref<Array<int32_t>> GetIndices(int32_t submesh);

        static int32_t DefaultComponentCount(InternalShaderChannel channel);
        // Texture coordinates 0 to 3; any other index raises ArgumentException.
        static InternalShaderChannel TexCoordChannel(int32_t uvIndex);
        static int32_t LengthOrZero(const Ref<ArrayBase>& values) { return values.IsNull() ? 0 : values->GetLength(); }
        // Stores the values when scripts may write this mesh's data, else
        // logs the refusal.
        void SetChannelData(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim, const Ref<ArrayBase>& values, int32_t valuesCount);

        // The internal calls (native side: the mesh module).
        void SetArrayForChannelImpl(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim, const Ref<ArrayBase>& values, int32_t arraySize);
        Ref<ArrayBase> GetAllocArrayFromChannelImpl(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim);
        bool HasChannel(InternalShaderChannel channel);
        static Ref<ArrayBase> ExtractArrayFromList(const Ref<ScriptObject>& list);
        bool get_canAccess();
        void PrintErrorCantAccessMesh(InternalShaderChannel channel);

        template<class T>
        static int32_t CountOrZero(const Ref<List<T>>& list) { return list.IsNull() ? 0 : list->get_Count(); }

        template<class T>
        void SetChannelFromArray(InternalShaderChannel channel, const Ref<Array<T>>& values)
        {
            const int32_t dim = DefaultComponentCount(channel);
            SetChannelData(channel, InternalVertexChannelType::Float, dim, values, LengthOrZero(values));
        }

        template<class T>
        void SetChannelFromList(InternalShaderChannel channel, const Ref<List<T>>& values)
        {
            SetChannelFromList(channel, InternalVertexChannelType::Float, DefaultComponentCount(channel), values);
        }

        template<class T>
        void SetChannelFromList(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim, const Ref<List<T>>& values)
        {
            const Ref<ArrayBase> items = ExtractArrayFromList(values);
            SetChannelData(channel, format, dim, items, CountOrZero(values));
        }

        // An index outside 0 to 3 is logged as an error and changes nothing.
        template<class T>
        void SetTexCoordsFromList(int32_t uvIndex, int32_t dim, const Ref<List<T>>& uvs)
        {
            if (static_cast<uint32_t>(uvIndex) < 4)
                SetChannelFromList(TexCoordChannel(uvIndex), InternalVertexChannelType::Float, dim, uvs);
            else
                LogInvalidUVIndex();
        }

        template<class T>
        Ref<Array<T>> GetAllocArrayFromChannel(InternalShaderChannel channel)
        {
            return GetAllocArrayFromChannel<T>(channel, InternalVertexChannelType::Float, DefaultComponentCount(channel));
        }

        // An empty array when the mesh lacks the channel or scripts may not
        // read it (the refusal logged); data of another element type raises
        // InvalidCastException.
        template<class T>
        Ref<Array<T>> GetAllocArrayFromChannel(InternalShaderChannel channel, InternalVertexChannelType format, int32_t dim)
        {
            if (!get_canAccess())
                PrintErrorCantAccessMesh(channel);
            else if (HasChannel(channel))
                return Cast<Array<T>>(GetAllocArrayFromChannelImpl(channel, format, dim));
            return Array<T>::New(0);
        }

        // The internal calls of the triangle lists.
        bool SetTrianglesImpl(int32_t submesh, const Ref<ArrayBase>& triangles, int32_t arraySize, bool calculateBounds);
        Ref<Array<int32_t>> GetIndicesImpl(int32_t submesh);
        void PrintErrorCantAccessMeshForIndices();
        void PrintErrorBadSubmeshIndexTriangles();
        void PrintErrorBadSubmeshIndexIndices();

    private:
        static void LogInvalidUVIndex();
        // Readable and 0 <= submesh < subMeshCount; otherwise logged in the
        // triangles or the indices form.
        bool CheckSubmesh(int32_t submesh, bool indicesForm);
    };

    class MeshFilter : public Component
    {
        TARVO_CLASS_NAMED(MeshFilter, Component, "MeshFilter", "TarvoEngine", kEngineImage)
    public:
        // The filter's own copy of its shared mesh, made on first use.
        Ref<Mesh> get_mesh();
        Ref<Mesh> get_sharedMesh();
        void set_sharedMesh(const Ref<Mesh>& mesh);
    };
}
