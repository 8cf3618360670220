#pragma once
// "TarvoEngine.Mesh" as far as the script side moves per-vertex data: the
// internal calls that read and write a native mesh's vertex channels, and
// the generic forms over them, one body for every element type scripts pass
// (vectors, colours, integers of triangle lists).
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"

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
        // caller names another.
        enum class InternalVertexChannelType : int32_t
        {
            Float = 0,
        };

        // 3 for positions and normals, 4 for colours and tangents, 2 for
        // texture coordinates; any other channel raises ArgumentException.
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

    private:
        static void LogInvalidUVIndex();
    };
}
