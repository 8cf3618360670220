// Immediate previews: the preview tile and materials, drawing meshes,
// renderers, sprites and hierarchies with a material's passes, and the
// quad that shows one texture rectangle.
#include "Scripts/Kits/TileMap/Utilities/ImmediatePreview.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/TileData.h"

namespace TileMapKit
{
    using TarvoEngine::Graphics;
    using TarvoEngine::Material;
    using TarvoEngine::Matrix4x4;
    using TarvoEngine::Mesh;
    using TarvoEngine::MeshFilter;
    using TarvoEngine::Object;
    using TarvoEngine::Rect;
    using TarvoEngine::Renderer;
    using TarvoEngine::Shader;
    using TarvoEngine::SkinnedMeshRenderer;
    using TarvoEngine::Sprite;
    using TarvoEngine::SpriteRenderer;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector2;
    using TarvoEngine::Vector3;

    // Fills the statics that the drawing methods read without a null check, which is why those
    // methods run class initialization first. The quad mesh and the two materials are not made
    // here but on first use.
    void ImmediatePreview::StaticCtor()
    {
        Ref<TileData> tile = New<TileData>();
        tile->tileIndex = -1;
        s_PreviewTile = tile;
        s_Renderers = New<List<Ref<Renderer>>>();
        // A unit square centred on the origin, in the order lower left, upper left, upper right,
        // lower right. GetQuadForUvRect writes its texture coordinates in the same order, so the
        // two must change together. Being one unit wide, the quad takes a sprite's size by scaling
        // alone.
        Ref<Array<Vector3>> vertices = Array<Vector3>::New(4);
        (*vertices)[0] = Vector3(-0.5f, -0.5f, 0);
        (*vertices)[1] = Vector3(-0.5f, 0.5f, 0);
        (*vertices)[2] = Vector3(0.5f, 0.5f, 0);
        (*vertices)[3] = Vector3(0.5f, -0.5f, 0);
        s_QuadVertices = vertices;
        Ref<Array<int32_t>> triangles = Array<int32_t>::New(6);
        for (int32_t i = 0; i < 6; ++i)
            (*triangles)[i] = KitTexts::kPreviewQuadTriangles[i];
        s_QuadTriangles = triangles;
        // Only the storage is made here; GetQuadForUvRect overwrites all four entries on each
        // call.
        s_QuadUVs = Array<Vector2>::New(4);
    }

    Ref<TileData> ImmediatePreview::PreparePreviewTile(const Ref<ITileContext>& context, const Ref<Brush>& brush, int32_t rotation)
    {
        EnsureClassInitialized<ImmediatePreview>();
        Ref<TileData> tile = s_PreviewTile.Get();
        // The tile is shared by all previews, so without the reset a value left by the previous
        // brush would show in this one. For the same reason the returned tile holds only until the
        // next call.
        tile->Clear();
        tile->brush = brush;
        tile->flags = brush->get_TileFlags();
        tile->set_Rotation(rotation);
        tile->set_PaintedRotation(rotation);
        // Comes last, so that the brush finds its flags and both rotations in place and its own
        // changes to the tile are not overwritten.
        brush->PrepareTileData(context, tile, 0);
        return tile;
    }

    Ref<List<Ref<Renderer>>> ImmediatePreview::get_Renderers()
    {
        EnsureClassInitialized<ImmediatePreview>();
        return s_Renderers.Get();
    }

    Ref<Material> ImmediatePreview::MakePreviewMaterial(const char* shaderName, const char* missingMessage)
    {
        Ref<Shader> shader = Shader::Find(String::NewFromUTF8(shaderName));
        if (!Object::op_Implicit(shader))
        {
            TarvoEngine::Debug::Log(String::NewFromUTF8(missingMessage));
            shader = Shader::Find(String::NewFromUTF8(KitTexts::kPreviewFallbackShader));
        }
        Ref<Material> material = New<Material>(shader);
        material->set_hideFlags(kPreviewObjectFlags);
        return material;
    }

    Ref<Material> ImmediatePreview::get_PreviewMaterial()
    {
        // Both materials are checked whichever is chosen, so a single call may make two materials
        // and log two missing shaders. The check also fails for a destroyed material, which is
        // then made again.
        if (!Object::op_Implicit(s_PrimaryMaterial.Get()))
            s_PrimaryMaterial = MakePreviewMaterial(KitTexts::kPreviewPrimaryShader, KitTexts::kPreviewPrimaryShaderMissing);
        if (!Object::op_Implicit(s_SecondaryMaterial.Get()))
            s_SecondaryMaterial = MakePreviewMaterial(KitTexts::kPreviewSecondaryShader, KitTexts::kPreviewSecondaryShaderMissing);
        return s_UseSecondaryMaterial ? s_SecondaryMaterial.Get() : s_PrimaryMaterial.Get();
    }

    void ImmediatePreview::DrawMesh(const Ref<Material>& material, const Ref<Mesh>& mesh, Matrix4x4 matrix)
    {
        // Each pass is set just before its draw, because an immediate draw uses the pass that was
        // set last.
        const int32_t passes = material->get_passCount();
        for (int32_t pass = 0; pass < passes; ++pass)
        {
            material->SetPass(pass);
            Graphics::DrawMeshNow(mesh, matrix);
        }
    }

    Ref<Material> ImmediatePreview::RemapMaterial(const Ref<MaterialMappings>& mappings, const Ref<Material>& material)
    {
        if (mappings.IsNull())
            return material;
        Ref<Array<Ref<Material>>> sources = mappings->get_SourceMaterials();
        Ref<Array<Ref<Material>>> targets = mappings->get_TargetMaterials();
        if (sources.IsNull() || targets.IsNull())
            return material;
        // The first match decides, even when the targets are fewer than the sources. With sources
        // A, B and the single target C, A becomes C, while B at index 1 has no target and stays B.
        for (int32_t i = 0; i < sources->GetLength(); ++i)
            if (Object::op_Equality(sources->Get(i), material))
                return i < targets->GetLength() ? targets->Get(i) : material;
        return material;
    }

    void ImmediatePreview::DrawRenderer(const Ref<Material>& overrideMaterial, const Ref<Mesh>& mesh, const Ref<Renderer>& renderer,
        const Ref<MaterialMappings>& mappings, Matrix4x4 matrix)
    {
        if (!Object::op_Implicit(renderer) || !renderer->get_enabled())
            return;
        Ref<Array<Ref<Material>>> materials = renderer->get_sharedMaterials();
        // The slot is also the submesh index handed to the draw: the second material draws submesh
        // 1. Submeshes beyond the number of materials are not drawn.
        for (int32_t slot = 0; slot < materials->GetLength(); ++slot)
        {
            Ref<Material> material = RemapMaterial(mappings, materials->Get(slot));
            if (!overrideMaterial.IsNull())
            {
                // The override brings its own shader and passes but shows the texture of the
                // slot's remapped material. The texture must be set before SetPass, and the
                // override keeps the last one after the method returns.
                overrideMaterial->set_mainTexture(material->get_mainTexture());
                material = overrideMaterial;
            }
            // Read after the override is chosen, since the override may have a different number of
            // passes from the slot's own material.
            const int32_t passes = material->get_passCount();
            for (int32_t pass = 0; pass < passes; ++pass)
            {
                material->SetPass(pass);
                Graphics::DrawMeshNow(mesh, matrix, slot);
            }
        }
    }

    // A rectangle at 64, 32 of size 32 by 16 in a texture of 128 by 64 gives position 0.5, 0.5 and
    // size 0.25 by 0.25. Both texture sizes must be above zero, as they are divided by unchecked.
    Rect ImmediatePreview::UvRectOf(Rect textureRect, float textureWidth, float textureHeight)
    {
        return Rect(textureRect.m_XMin / textureWidth, textureRect.m_YMin / textureHeight, textureRect.m_Width / textureWidth, textureRect.m_Height / textureHeight);
    }

    Rect ImmediatePreview::GetSpriteUvRect(const Ref<Sprite>& sprite)
    {
        Ref<TarvoEngine::Texture2D> texture = sprite->get_texture();
        return UvRectOf(sprite->get_textureRect(), static_cast<float>(texture->get_width()), static_cast<float>(texture->get_height()));
    }

    // Does not look at the renderer's enabled flag, unlike DrawRenderer; DrawHierarchy has already
    // skipped disabled ones, and a direct caller must decide for itself. A renderer without a
    // sprite draws nothing.
    void ImmediatePreview::DrawSprite(const Ref<Material>& overrideMaterial, const Ref<SpriteRenderer>& renderer, Matrix4x4 matrix)
    {
        if (!Object::op_Implicit(renderer))
            return;
        Ref<Sprite> sprite = renderer->get_sprite();
        if (!Object::op_Implicit(sprite))
            return;
        Ref<Material> material = renderer->get_sharedMaterial();
        if (!overrideMaterial.IsNull())
        {
            overrideMaterial->set_mainTexture(sprite->get_texture());
            material = overrideMaterial;
        }
        // Centred on the object's origin: the sprite's pivot is not applied.
        const Matrix4x4 scaled = matrix * Matrix4x4::Scale(sprite->get_bounds().get_size());
        // This is the one shared quad mesh, refilled for this sprite, so it has to be drawn before
        // another sprite's rectangle is asked for.
        Ref<Mesh> quad = GetQuadForUvRect(GetSpriteUvRect(sprite));
        const int32_t passes = material->get_passCount();
        for (int32_t pass = 0; pass < passes; ++pass)
        {
            material->SetPass(pass);
            Graphics::DrawMeshNow(quad, scaled, 0);
        }
    }

    // A skinned renderer holds its mesh itself, and its shared mesh is the undeformed one, so the
    // preview does not show the current pose. Other renderers get theirs from the mesh filter on
    // the same object; without one the result is null and DrawHierarchy passes the renderer over.
    Ref<Mesh> ImmediatePreview::GetSharedMesh(const Ref<Renderer>& renderer)
    {
        if (Ref<SkinnedMeshRenderer> skinned = As<SkinnedMeshRenderer>(renderer))
            return skinned->get_sharedMesh();
        Ref<MeshFilter> filter = renderer->GetComponent<MeshFilter>();
        return Object::op_Implicit(filter) ? filter->get_sharedMesh() : Ref<Mesh>();
    }

    void ImmediatePreview::DrawHierarchy(const Ref<Material>& overrideMaterial, const Ref<Transform>& root, Matrix4x4 matrix, const Ref<MaterialMappings>& mappings)
    {
        EnsureClassInitialized<ImmediatePreview>();
        // Takes a world position into the root's space and from there to the preview place. With
        // the root at x = 10, a child at x = 12 and a matrix that moves to x = 3, the child lands
        // at 2 from the root and is drawn at x = 5.
        const Matrix4x4 toRoot = matrix * Matrix4x4::Inverse(root->get_localToWorldMatrix());
        Ref<List<Ref<Renderer>>> renderers = s_Renderers.Get();
        // Declared before the list is filled, so every way out empties it. Otherwise the static
        // list would go on holding references to this hierarchy's renderers between previews.
        struct ClearOnExit
        {
            Ref<List<Ref<Renderer>>> list;
            ~ClearOnExit() { list->Clear(); }
        } clear{ renderers };
        root->get_gameObject()->GetComponentsInChildren<Renderer>(true, renderers);
        for (int32_t i = 0; i < renderers->get_Count(); ++i)
        {
            Ref<Renderer> renderer = renderers->get_Item(i);
            if (!renderer->get_enabled())
                continue;
            Ref<Transform> transform = renderer->get_transform();
            // For the root the product would only lead back to the given matrix, with rounding
            // added by the inverse, so the matrix is used as it is.
            const Matrix4x4 placed = Object::op_Equality(transform, root) ? matrix : toRoot * transform->get_localToWorldMatrix();
            // Sprites are told apart first, since they are drawn from their texture rectangle and
            // not from a mesh. The mappings reach mesh renderers only; a sprite keeps its shared
            // material unless there is an override.
            if (Ref<SpriteRenderer> sprite = As<SpriteRenderer>(renderer))
                DrawSprite(overrideMaterial, sprite, placed);
            else if (Ref<Mesh> mesh = GetSharedMesh(renderer))
                DrawRenderer(overrideMaterial, mesh, renderer, mappings, placed);
        }
    }

    Ref<Mesh> ImmediatePreview::GetQuadMesh()
    {
        if (!Object::op_Implicit(s_QuadMesh.Get()))
        {
            Ref<Mesh> mesh = New<Mesh>();
            mesh->set_name(String::NewFromUTF8(KitTexts::kPreviewQuadName));
            mesh->set_hideFlags(kPreviewObjectFlags);
            s_QuadMesh = mesh;
        }
        return s_QuadMesh.Get();
    }

    // The rectangle 0.5, 0.5 of size 0.25 by 0.25 gives the corners (0.5, 0.5), (0.5, 0.75),
    // (0.75, 0.75) and (0.75, 0.5). Each call refills and returns the same mesh, so an earlier
    // result changes too.
    Ref<Mesh> ImmediatePreview::GetQuadForUvRect(Rect rect)
    {
        EnsureClassInitialized<ImmediatePreview>();
        Ref<Array<Vector2>> uvs = s_QuadUVs.Get();
        (*uvs)[0] = Vector2(rect.m_XMin, rect.m_YMin);
        (*uvs)[1] = Vector2(rect.m_XMin, rect.m_YMin + rect.m_Height);
        (*uvs)[2] = Vector2(rect.m_XMin + rect.m_Width, rect.m_YMin + rect.m_Height);
        (*uvs)[3] = Vector2(rect.m_XMin + rect.m_Width, rect.m_YMin);
        Ref<Mesh> mesh = GetQuadMesh();
        // The old contents go first, then the vertices, because the texture coordinates and
        // triangle indices refer to them. Normals and bounds are worked out from that data and so
        // come last.
        mesh->Clear();
        mesh->set_vertices(s_QuadVertices.Get());
        mesh->set_uv(uvs);
        mesh->set_triangles(s_QuadTriangles.Get());
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        return mesh;
    }
}
