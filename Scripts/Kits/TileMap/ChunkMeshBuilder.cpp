// The shared builder of chunk meshes: quads, texture coordinates rotated per
// tile, one triangle list per atlas material and the pooled index arrays.
#include "Scripts/Kits/TileMap/ChunkMeshBuilder.h"
#include <algorithm>
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"

namespace TileMapKit
{
    using TarvoEngine::Material;
    using TarvoEngine::Object;
    using TarvoEngine::Vector2;
    using TarvoEngine::Vector3;

    void ChunkMeshBuilder::StaticCtor()
    {
        Ref<Array<int32_t>> sizes = Array<int32_t>::New(kSizeClassCount);
        for (int32_t i = 0; i < kSizeClassCount; ++i)
            (*sizes)[i] = KitTexts::kChunkMeshSizeClasses[i] * 3;
        s_SizeClasses = sizes;
        s_ClassArrays = Array<Ref<Array<int32_t>>>::New(kSizeClassCount);
        s_Shared = New<ChunkMeshBuilder>();
    }

    Ref<ChunkMeshBuilder> ChunkMeshBuilder::get_Shared()
    {
        EnsureClassInitialized<ChunkMeshBuilder>();
        return s_Shared.Get();
    }

    void ChunkMeshBuilder::Clear()
    {
        if (vertices.IsNull())
        {
            vertices = Array<Vector3>::New(kVertexCapacity);
            uvs = Array<Vector2>::New(kVertexCapacity);
            materials = New<List<Ref<Material>>>();
            triangleLists = New<List<Ref<List<int32_t>>>>();
        }
        vertexCount = 1;
        subMeshCount = 0;
        // materialArray is kept: the next build reuses it when the count
        // matches, so a warm rebuild makes no new array.
        materials->Clear();
    }

    void ChunkMeshBuilder::AddTileUVs(const Ref<Tileset>& tileset, int32_t tileIndex, int32_t rotation)
    {
        const int32_t n = vertexCount;
        // Checked before any write, so a full builder changes nothing.
        if (n + 3 >= uvs->GetLength())
            RaiseIndexOutOfRangeException();
        vertexCount = n + 4;
        Vector2 corners[4];
        tileset->GetTileCorners(tileIndex, corners[0], corners[1], corners[2], corners[3]);
        // Bottom-left, top-left, top-right, bottom-right from vertex n + v,
        // wrapping from n + 3 to n: each step turns the image a quarter
        // turn clockwise.
        for (int32_t corner = 0; corner < 4; ++corner)
            (*uvs)[n + ((corner + rotation) & 3)] = corners[corner];
    }

    void ChunkMeshBuilder::AddTile(const Ref<Tileset>& tileset, int32_t tileIndex, int32_t rotation, float x, float y, float w, float h)
    {
        const int32_t n = vertexCount;
        AddTileUVs(tileset, tileIndex, rotation);
        (*vertices)[n] = Vector3(x, y - h, 0);
        (*vertices)[n + 1] = Vector3(x, y, 0);
        (*vertices)[n + 2] = Vector3(x + w, y, 0);
        (*vertices)[n + 3] = Vector3(x + w, y - h, 0);
        Ref<List<int32_t>> triangles = triangleLists->get_Item(SubMeshOf(tileset->atlasMaterial));
        // Clockwise seen from -Z.
        triangles->Add(n);
        triangles->Add(n + 1);
        triangles->Add(n + 2);
        triangles->Add(n + 2);
        triangles->Add(n + 3);
        triangles->Add(n);
    }

    int32_t ChunkMeshBuilder::SubMeshOf(const Ref<Material>& material)
    {
        // Engine objects compare as the same engine object. The same
        // wrapper, the usual case, is looked for first over the whole list,
        // so a tile of the second material pays no engine comparison with
        // the first; within a build no two entries are the same engine
        // object, so the first pass finds the entry the second would.
        const int32_t count = materials->get_Count();
        for (int32_t i = 0; i < count; ++i)
            if (materials->GetObjectAt(i) == material.GetObject())
                return i;
        for (int32_t i = 0; i < count; ++i)
            if (Object::op_Equality(materials->get_Item(i), material))
                return i;
        materials->Add(material);
        if (subMeshCount < triangleLists->get_Count())
            triangleLists->get_Item(subMeshCount)->Clear();
        else
            triangleLists->Add(New<List<int32_t>>());
        return subMeshCount++;
    }

    Ref<Array<Vector3>> ChunkMeshBuilder::GetSharedNormals()
    {
        if (normals.IsNull())
        {
            normals = Array<Vector3>::New(kVertexCapacity);
            for (int32_t i = 0; i < kVertexCapacity; ++i)
                (*normals)[i] = Vector3(0, 0, -1);
        }
        return normals;
    }

    int32_t ChunkMeshBuilder::SizeClassOf(const Ref<List<int32_t>>& list)
    {
        EnsureClassInitialized<ChunkMeshBuilder>();
        const int32_t count = list->get_Count();
        Ref<Array<int32_t>> sizes = s_SizeClasses.Get();
        int32_t sizeClass = 0;
        while (sizeClass < kSizeClassCount && (*sizes)[sizeClass] < count)
            ++sizeClass;
        // Past the largest class: as reading outside the table would.
        if (sizeClass == kSizeClassCount)
            RaiseIndexOutOfRangeException();
        return sizeClass;
    }

    Ref<Array<int32_t>> ChunkMeshBuilder::PooledTriangles(const Ref<List<int32_t>>& list)
    {
        const int32_t sizeClass = SizeClassOf(list);
        const int32_t count = list->get_Count();
        const int32_t size = (*s_SizeClasses.Get())[sizeClass];
        Ref<Array<Ref<Array<int32_t>>>> pool = s_ClassArrays.Get();
        Ref<Array<int32_t>> indices = pool->Get(sizeClass);
        if (indices.IsNull())
        {
            indices = Array<int32_t>::New(size);
            pool->Set(sizeClass, indices);
        }
        for (int32_t i = 0; i < count; ++i)
            (*indices)[i] = list->get_Item(i);
        if (count < size)
            std::fill(&(*indices)[count], &(*indices)[0] + size, 0);
        return indices;
    }

    Ref<Array<Ref<Material>>> ChunkMeshBuilder::GetMaterialArray()
    {
        const int32_t count = materials->get_Count();
        if (materialArray.IsNull() || materialArray->GetLength() != count)
            materialArray = Array<Ref<Material>>::New(count);
        for (int32_t i = 0; i < count; ++i)
            materialArray->Set(i, materials->get_Item(i));
        return materialArray;
    }
}
