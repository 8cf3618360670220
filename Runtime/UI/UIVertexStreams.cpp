/*
 * Converts between one script list of whole UI vertices and separate lists for the attributes,
 * copying raw elements in the lists' backing arrays. Each public function first wraps all its
 * arguments in Stream objects, whose constructor refuses a null or wrongly typed list, so no list
 * is written until all have passed. Splitting writes each output directly from the vertices;
 * building checks the indices, gathers the vertices in a temporary array and writes them last. uv2
 * and uv3 are not carried: splitting skips them and building sets them to zero.
 */
#include "Runtime/UI/UIVertexStreams.h"

#include <cstdint>
#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/UI/UIVertex.h"

namespace UI
{
    namespace
    {
        // One list argument, checked to hold elements of T.
        template<class T>
        class Stream
        {
        public:
            // elementName: the script value type the elements must be; the
            // elements are written as raw bytes, so nothing else may pass.
            Stream(ScriptObject* list, const char* name, const char* elementName) : m_List(list), m_Name(name)
            {
                // The raise must not return, since the next statement reads the list's class.
                if (list == nullptr)
                    Scripting::RaiseArgumentException("The list %s is null.", name);
                // Anything that is not a list leaves items null and then element null, so every
                // type mismatch ends in the single error below.
                const ScriptFieldInfo* items = ListView::IsList(list->GetClass()) ? ListView::GetItemsField(list->GetClass()) : nullptr;
                const ScriptClass* element = items != nullptr && items->type != nullptr ? items->type->elementClass : nullptr;
                // The size test ties the script layout to T, 76 bytes for UIVertex. Elements
                // holding references are refused because Write stores plain bytes.
                if (element == nullptr || strcmp(element->name, elementName) != 0 || !element->HasFlag(kScriptClassValueType) || element->HasReferences()
                    || items->type->elementSize != int32_t(sizeof(T)))
                    Scripting::RaiseArgumentException("The argument %s is not a list of %s.", name, elementName);
                // Kept as the array's class; Write takes its elementClass when it needs a new
                // backing array.
                m_ArrayClass = items->type;
            }

            int32_t GetCount() const { return ListView::GetCount(m_List); }
            const char* GetName() const { return m_Name; }

            // Element k, below the count.
            const T& At(int32_t k) const { return reinterpret_cast<const T*>(ListView::GetItems(m_List)->GetElements())[k]; }

            // Writes n elements (a backing array too short is replaced by one
            // of exactly n), sets the count and bumps the version.
            template<class Produce>
            void Write(int32_t n, Produce produce) const
            {
                // A backing array that is long enough is reused: with length 8 and n = 3 it stays,
                // the count becomes 3 and the elements past it keep their old values.
                Ref<ArrayBase> items = ListView::GetItems(m_List);
                if (items.IsNull() || items->GetLength() < n)
                    items = ArrayBase::New(m_ArrayClass->elementClass, n);
                // Taken only after a possible replacement, so it points into the array that
                // SetContents installs.
                T* out = reinterpret_cast<T*>(items->GetElements());
                for (int32_t k = 0; k < n; ++k)
                    out[k] = produce(k);
                ListView::SetContents(m_List, items, n);
            }

        private:
            // Borrowed, not owned; a Stream is a local that lives for one call.
            ScriptObject* m_List;
            const char* m_Name;
            const ScriptClass* m_ArrayClass = nullptr;
        };

        // Member order matters: CheckStreams fills this aggregate by position.
        struct Streams
        {
            Stream<Vector3f> positions;
            Stream<ColorRGBA32> colors;
            Stream<Vector2f> uv0S;
            Stream<Vector2f> uv1S;
            Stream<Vector3f> normals;
            Stream<Vector4f> tangents;

            // The shortest stream's name and length.
            int32_t ShortestCount(const char*& name) const
            {
                const std::pair<int32_t, const char*> counts[] = { { positions.GetCount(), positions.GetName() }, { colors.GetCount(), colors.GetName() },
                    { uv0S.GetCount(), uv0S.GetName() }, { uv1S.GetCount(), uv1S.GetName() }, { normals.GetCount(), normals.GetName() },
                    { tangents.GetCount(), tangents.GetName() } };
                std::pair<int32_t, const char*> shortest = counts[0];
                // Strictly less, so the earliest stream wins a tie. Lengths 4, 4, 3, 3, 4, 4
                // report uv0S and 3.
                for (const auto& count : counts)
                    if (count.first < shortest.first)
                        shortest = count;
                name = shortest.second;
                return shortest.first;
            }
        };

        Streams CheckStreams(ScriptObject* positions, ScriptObject* colors, ScriptObject* uv0S, ScriptObject* uv1S, ScriptObject* normals, ScriptObject* tangents)
        {
            // Braced initialisers run left to right, so with several bad lists the error names the
            // first in this order.
            return Streams{ Stream<Vector3f>(positions, "positions", "Vector3"), Stream<ColorRGBA32>(colors, "colors", "Color32"),
                Stream<Vector2f>(uv0S, "uv0S", "Vector2"), Stream<Vector2f>(uv1S, "uv1S", "Vector2"), Stream<Vector3f>(normals, "normals", "Vector3"),
                Stream<Vector4f>(tangents, "tangents", "Vector4") };
        }
    }

    void SplitUIVertexStreams(ScriptObject* verts, ScriptObject* positions, ScriptObject* colors, ScriptObject* uv0S, ScriptObject* uv1S,
        ScriptObject* normals, ScriptObject* tangents)
    {
        const Stream<UIVertex> vertices(verts, "verts", "UIVertex");
        const Streams streams = CheckStreams(positions, colors, uv0S, uv1S, normals, tangents);
        // Read once and used for all six writes, so the outputs end with equal counts whatever
        // they held before; an empty vertex list empties them.
        const int32_t n = vertices.GetCount();
        streams.positions.Write(n, [&](int32_t k) { return vertices.At(k).position; });
        streams.normals.Write(n, [&](int32_t k) { return vertices.At(k).normal; });
        streams.colors.Write(n, [&](int32_t k) { return vertices.At(k).color; });
        streams.uv0S.Write(n, [&](int32_t k) { return vertices.At(k).uv0; });
        streams.uv1S.Write(n, [&](int32_t k) { return vertices.At(k).uv1; });
        streams.tangents.Write(n, [&](int32_t k) { return vertices.At(k).tangent; });
    }

    void SplitIndicesStream(ScriptObject* verts, ScriptObject* indices)
    {
        const Stream<UIVertex> vertices(verts, "verts", "UIVertex");
        const Stream<int32_t> indexList(indices, "indices", "Int32");
        // Writes 0, 1, 2 and so on, the sequence with which CreateUIVertexStream takes the split
        // elements in their original order.
        indexList.Write(vertices.GetCount(), [](int32_t k) { return k; });
    }

    void CreateUIVertexStream(ScriptObject* verts, ScriptObject* positions, ScriptObject* colors, ScriptObject* uv0S, ScriptObject* uv1S,
        ScriptObject* normals, ScriptObject* tangents, ScriptObject* indices)
    {
        const Stream<UIVertex> vertices(verts, "verts", "UIVertex");
        const Streams streams = CheckStreams(positions, colors, uv0S, uv1S, normals, tangents);
        const Stream<int32_t> indexList(indices, "indices", "Int32");
        // The result has one vertex per index, not per stream element: indices 0, 1, 2, 2, 3, 0
        // over streams of four give six vertices, with elements 0 and 2 repeated.
        const int32_t n = indexList.GetCount();
        // Every index names an element of all six streams before anything
        // is written.
        const char* shortestName = nullptr;
        // The shortest stream sets the bound for all. If colors holds 3 elements and the others 4,
        // index 3 is refused and the message names colors.
        const int32_t limit = streams.ShortestCount(shortestName);
        for (int32_t k = 0; k < n; ++k)
        {
            const int32_t i = indexList.At(k);
            if (i < 0 || i >= limit)
                Scripting::RaiseArgumentException("indices[%d] is %d, outside the stream %s of %d elements.", k, i, shortestName, limit);
        }
        dynamic_array<UIVertex> gathered(kMemTempAlloc);
        // The storage starts with undefined contents, so the loop has to assign every field,
        // including the two uv sets that have no stream.
        gathered.resize_uninitialized(size_t(n));
        for (int32_t k = 0; k < n; ++k)
        {
            const int32_t i = indexList.At(k);
            UIVertex& vertex = gathered[size_t(k)];
            vertex.position = streams.positions.At(i);
            vertex.normal = streams.normals.At(i);
            vertex.color = streams.colors.At(i);
            vertex.uv0 = streams.uv0S.At(i);
            vertex.uv1 = streams.uv1S.At(i);
            vertex.uv2 = Vector2f(0.0f, 0.0f);
            vertex.uv3 = Vector2f(0.0f, 0.0f);
            vertex.tangent = streams.tangents.At(i);
        }
        // The vertex list is first changed here, once all vertices are gathered.
        vertices.Write(n, [&](int32_t k) { return gathered[size_t(k)]; });
    }
}
