// Building a chunk's procedural mesh: the renderer set-up, the walk over
// the chunk's procedural tiles and handing the builder's buffers to the
// mesh, exactly sized or through the shared full-size buffers.
#include "Scripts/Kits/TileMap/ChunkMesh.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/ChunkMeshBuilder.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"
#include "Scripts/Kits/TileMap/Utilities/EmptyArray.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace TileMapKit
{
    using TarvoEngine::HideFlags;
    using TarvoEngine::Material;
    using TarvoEngine::Mesh;
    using TarvoEngine::MeshFilter;
    using TarvoEngine::MeshRenderer;
    using TarvoEngine::Object;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector2;
    using TarvoEngine::Vector3;

    // The reference is looked up again whenever the kept one is missing or no longer live. It
    // comes from the direct parent, so the mesh object has to sit right under its chunk.
    Ref<Chunk> ChunkMesh::get_Chunk()
    {
        if (!Object::op_Implicit(chunk))
        {
            Ref<Transform> parent = get_transform()->get_parent();
            chunk = Object::op_Implicit(parent) ? parent->GetComponent<Chunk>() : nullptr;
        }
        return chunk;
    }

    // The component makes its mesh in ApplyBuilder and owns it, so the mesh goes when the
    // component goes.
    void ChunkMesh::OnDestroy() { TileKitMath::DestroyEditorAware(mesh); }

    // Needs a live mesh and an up-to-date persistentMesh; both callers see to that first.
    void ChunkMesh::SetMeshHideFlags() { mesh->set_hideFlags(persistentMesh ? HideFlags::None : kTransientMeshFlags); }

    // Rebuilds the whole mesh: the renderer is prepared, the tiles are collected in the shared
    // builder, and the builder's buffers are handed to the mesh. Without a chunk, records or a
    // tile system it returns and builds nothing.
    void ChunkMesh::UpdateMesh(bool persistent)
    {
        Ref<Chunk> owner = get_Chunk();
        if (!Object::op_Implicit(owner) || owner->tiles.IsNull())
            return;
        // Cleared before the build can fail.
        owner->set_ProceduralDirty(false);
        Ref<TileSystem> system = owner->get_TileSystem();
        if (!Object::op_Implicit(system))
            return;
        PrepareRenderer(system, persistent);
        // Set ahead of the build, so it is also true after a build that ended in the logged error
        // below.
        isBuilt = true;
        Ref<ChunkMeshBuilder> builder = ChunkMeshBuilder::get_Shared();
        // A chunk with too many vertices or triangles shows up as one of the two range exceptions.
        // Both are turned into the same logged error naming the tile system, and the caller
        // carries on.
        try
        {
            BuildFrom(owner, system);
            ApplyBuilder(builder, system);
        }
        catch (IndexOutOfRangeException*)
        {
            HandledScriptException handled;
            TarvoEngine::Debug::LogErrorWithContext(Strings::Format(String::NewFromUTF8(KitTexts::kChunkMeshTooLarge), system->get_name()), system);
        }
        catch (ArgumentOutOfRangeException*)
        {
            HandledScriptException handled;
            TarvoEngine::Debug::LogErrorWithContext(Strings::Format(String::NewFromUTF8(KitTexts::kChunkMeshTooLarge), system->get_name()), system);
        }
        // The builder is shared by all chunk meshes, so it is emptied after a logged failure as
        // well as after a success.
        builder->Clear();
    }

    void ChunkMesh::PrepareRenderer(const Ref<TileSystem>& system, bool persistent)
    {
        Ref<TarvoEngine::GameObject> own = get_gameObject();
        own->set_layer(system->get_gameObject()->get_layer());
        // A live reference is used first, then a component already on the object, and only then is
        // a new one added, so repeated updates do not pile up components.
        if (!Object::op_Implicit(meshFilter))
            meshFilter = own->GetComponent<MeshFilter>();
        if (!Object::op_Implicit(meshFilter))
            meshFilter = own->AddComponent<MeshFilter>();
        if (!Object::op_Implicit(meshRenderer))
            meshRenderer = own->GetComponent<MeshRenderer>();
        if (!Object::op_Implicit(meshRenderer))
            meshRenderer = own->AddComponent<MeshRenderer>();
        if (meshRenderer->get_sortingLayerID() != system->sortingLayerID)
            meshRenderer->set_sortingLayerID(system->sortingLayerID);
        if (meshRenderer->get_sortingOrder() != system->sortingOrder)
            meshRenderer->set_sortingOrder(system->sortingOrder);
        // Stored before the flags are applied, because SetMeshHideFlags reads it. A mesh that does
        // not exist yet gets its flags when ApplyBuilder creates it.
        persistentMesh = persistent;
        if (Object::op_Implicit(mesh))
            SetMeshHideFlags();
    }

    void ChunkMesh::BuildFrom(const Ref<Chunk>& owner, const Ref<TileSystem>& system)
    {
        Ref<ChunkMeshBuilder> builder = ChunkMeshBuilder::get_Shared();
        // Starts from empty buffers, whatever an earlier use of the shared builder left in them.
        builder->Clear();
        const float width = system->tileSize.x;
        const float height = system->tileSize.y;
        for (int32_t r = 0; r < system->chunkHeight; ++r)
            for (int32_t c = 0; c < system->chunkWidth; ++c)
            {
                Ref<TileData> tile = owner->tiles->Get(r * system->chunkWidth + c);
                if (tile.IsNull() || !tile->get_Procedural())
                    continue;
                Ref<Tileset> tileset = As<Tileset>(tile->tileset);
                // Positions are relative to the mesh object at the block's top-left corner, so the
                // chunk's first row and column play no part. With cells 2 wide and 3 high, the
                // tile at r = 1, c = 2 goes to (4, -3).
                if (Object::op_Implicit(tileset))
                    builder->AddTile(tileset, tile->tileIndex, tile->get_Rotation(), width * static_cast<float>(c), -(height * static_cast<float>(r)), width, height);
            }
    }

    void ChunkMesh::ApplyBuilder(const Ref<ChunkMeshBuilder>& builder, const Ref<TileSystem>& system)
    {
        // No materials means no procedural tile was added. An existing mesh is emptied but kept
        // for later builds, and the renderer loses its materials.
        if (builder->materials->get_Count() == 0)
        {
            if (Object::op_Implicit(mesh))
                mesh->Clear();
            meshRenderer->set_sharedMaterials(EmptyArray<Ref<Material>>::get_Instance());
            return;
        }
        if (!Object::op_Implicit(mesh))
        {
            mesh = New<Mesh>();
            mesh->set_name(String::NewFromUTF8(KitTexts::kChunkMeshName));
            meshFilter->set_sharedMesh(mesh);
            SetMeshHideFlags();
        }
        const bool withNormals = system->chunkMeshNormals;
        // Exact copies are made when asked for, or in play mode when the system's chunk meshes are
        // not dynamic. Other builds use the pooled buffers, which saves allocating arrays on each
        // update.
        if (exactBuffers || (KitPlayMode::IsPlaying() && !system->dynamicChunkMeshes))
            ApplyExact(builder, withNormals);
        else
            ApplyShared(builder, withNormals);
        // Recorded after the buffers are applied, because ApplyShared compares the previous value
        // with the new one.
        hasNormals = withNormals;
        AssignMaterials(builder);
    }

    void ChunkMesh::ApplyExact(const Ref<ChunkMeshBuilder>& builder, bool withNormals)
    {
        const int32_t count = builder->vertexCount;
        Ref<Array<Vector3>> vertices = Array<Vector3>::New(count);
        Ref<Array<Vector2>> uvs = Array<Vector2>::New(count);
        // The builder's arrays are larger than their contents, so just the first vertexCount
        // entries are copied.
        for (int32_t i = 0; i < count; ++i)
        {
            (*vertices)[i] = (*builder->vertices)[i];
            (*uvs)[i] = (*builder->uvs)[i];
        }
        mesh->Clear();
        mesh->set_subMeshCount(builder->subMeshCount);
        // Vertices go in before the triangles, whose indices have to refer to vertices the mesh
        // already has.
        mesh->set_vertices(vertices);
        mesh->set_uv(uvs);
        for (int32_t i = 0; i < builder->subMeshCount; ++i)
            mesh->SetTriangles(builder->triangleLists->get_Item(i)->ToArray(), i);
        if (withNormals)
        {
            Ref<Array<Vector3>> normals = Array<Vector3>::New(count);
            // The quads lie flat in the x-y plane, so one normal, pointing towards negative z,
            // serves every vertex.
            for (int32_t i = 0; i < count; ++i)
                (*normals)[i] = Vector3(0, 0, -1);
            mesh->set_normals(normals);
        }
    }

    void ChunkMesh::ApplyShared(const Ref<ChunkMeshBuilder>& builder, bool withNormals)
    {
        // Every list's size class is found before the mesh changes: a list
        // past the largest class raises while the mesh is still whole.
        for (int32_t i = 0; i < builder->subMeshCount; ++i)
            builder->SizeClassOf(builder->triangleLists->get_Item(i));
        // Needed only when the previous build had normals and this one has none; hasNormals still
        // describes the previous build here.
        if (hasNormals && !withNormals)
            mesh->Clear(false);
        mesh->Clear();
        mesh->MarkDynamic();
        // The submesh count goes in while the mesh has no vertices, so that
        // its bounds are computed once, when the vertices arrive.
        mesh->set_subMeshCount(builder->subMeshCount);
        mesh->set_vertices(builder->vertices);
        mesh->set_uv(builder->uvs);
        for (int32_t i = 0; i < builder->subMeshCount; ++i)
            mesh->SetTriangles(builder->PooledTriangles(builder->triangleLists->get_Item(i)), i, false);
        if (withNormals)
            mesh->set_normals(builder->GetSharedNormals());
    }

    void ChunkMesh::AssignMaterials(const Ref<ChunkMeshBuilder>& builder)
    {
        Ref<Array<Ref<Material>>> wanted = builder->GetMaterialArray();
        Ref<Array<Ref<Material>>> current = meshRenderer->get_sharedMaterials();
        bool same = current->GetLength() == wanted->GetLength();
        // Materials are compared by identity and in order, since slot i draws submesh i. The
        // length check comes first and keeps the index in range for both arrays.
        for (int32_t i = 0; same && i < wanted->GetLength(); ++i)
            same = current->Get(i).GetObject() == wanted->Get(i).GetObject();
        // The renderer is left untouched when nothing changed, which is the usual case when tiles
        // are repainted from the same tilesets.
        if (!same)
            meshRenderer->set_sharedMaterials(wanted);
    }

    // Rewrites the texture coordinates and leaves vertices and triangles alone. This holds only
    // while the same cells are procedural as in the last full build; after any other change
    // UpdateMesh is needed, or coordinates land on the wrong quads.
    void ChunkMesh::UpdateUVs()
    {
        Ref<Chunk> owner = get_Chunk();
        if (!Object::op_Implicit(owner) || !Object::op_Implicit(mesh))
        {
            // With no mesh yet, a full build sets the coordinates too. With no chunk, UpdateMesh
            // returns without doing anything.
            UpdateMesh(false);
            return;
        }
        Ref<TileSystem> system = owner->get_TileSystem();
        if (!Object::op_Implicit(system))
            return;
        Ref<ChunkMeshBuilder> builder = ChunkMeshBuilder::get_Shared();
        builder->Clear();
        // Slots run row by row, the order in which BuildFrom visits them, and the same tiles are
        // skipped, so the coordinates line up with the vertices.
        for (int32_t slot = 0; slot < owner->tiles->GetLength(); ++slot)
        {
            Ref<TileData> tile = owner->tiles->Get(slot);
            if (tile.IsNull() || !tile->get_Procedural())
                continue;
            Ref<Tileset> tileset = As<Tileset>(tile->tileset);
            if (Object::op_Implicit(tileset))
                builder->AddTileUVs(tileset, tile->tileIndex, tile->get_Rotation());
        }
        mesh->set_uv(builder->uvs);
        builder->Clear();
    }
}
