// Where a brush puts a tile's object: the placement matrix (cell, prefab
// transform, scale, half turn, in that order), parenting and placing the
// object, measuring a hand-made offset, creating and destroying objects
// through the factory and the base post-processing.
#include <algorithm>
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Brushes/TileObjectFactory.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace TileMapKit
{
    using TarvoEngine::GameObject;
    using TarvoEngine::Material;
    using TarvoEngine::Matrix4x4;
    using TarvoEngine::Object;
    using TarvoEngine::Quaternion;
    using TarvoEngine::Renderer;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    namespace
    {
        // The brush's scale for the rotation; false when it scales nothing.
        bool PlacementScale(const Ref<Brush>& brush, const Ref<TileSystem>& system, int32_t rotation, Vector3& scale)
        {
            // The scale is written only when the result is true, so callers must not read it after
            // false.
            switch (brush->scaleMode)
            {
                case TileScaleMode::Custom:
                    scale = brush->customScale;
                    return true;
                case TileScaleMode::UseCellSize:
                    scale = system->GetTileScale(rotation);
                    return true;
                default:
                    return false;
            }
        }

        // Asked by both CalculatePlacement and CalculateLocalOffset, so the turn is undone under
        // exactly the condition that added it. With any facing other than 0, alignToFacing has no
        // effect here.
        bool TurnsHalfAboutUp(const Ref<Brush>& brush, const Ref<TileSystem>& system) { return brush->alignToFacing && system->facing == 0; }
    }

    // Each step multiplies on the right, so it works in the axes left by the steps before it. A
    // custom scale of (2, 1, 1) therefore stretches the object's own first axis, even where the
    // cell's rotation points that axis upwards.
    Matrix4x4 Brush::CalculatePlacement(const Ref<Brush>& transformBrush, const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t rotation,
        const Ref<Transform>& prefabTransform)
    {
        Matrix4x4 m = system->GetCellMatrix(row, column, system->facing, rotation, true);
        // A null transform is accepted and skips this step, which CalculateManualOffset relies on.
        if (transformBrush->applyPrefabTransform && Object::op_Implicit(prefabTransform))
            m = m * Matrix4x4::TRS(prefabTransform->get_localPosition(), prefabTransform->get_localRotation(), prefabTransform->get_localScale());
        Vector3 scale;
        if (PlacementScale(transformBrush, system, rotation, scale))
            TileKitMath::ScaleColumns(m, scale);
        if (TurnsHalfAboutUp(transformBrush, system))
            m = m * TileKitMath::get_HalfTurnAboutUpMatrix();
        return m;
    }

    // Undoes CalculatePlacement from the right end inwards: half turn, scale, then cell. What
    // remains is the prefab transform or any further change held in the matrix; a placement
    // computed without a prefab transform gives position zero, no rotation and scale one.
    void Brush::CalculateLocalOffset(const Ref<Brush>& brush, const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t rotation, Matrix4x4 matrix,
        Vector3& position, Quaternion& rotationOut, Vector3& scale)
    {
        // The half turn is its own inverse.
        if (TurnsHalfAboutUp(brush, system))
            matrix = matrix * TileKitMath::get_HalfTurnAboutUpMatrix();
        Vector3 placementScale;
        // Reciprocals cancel the earlier column scaling, (2, 1, 1) being undone by (0.5, 1, 1), so
        // every component of the placement scale must be non-zero.
        if (PlacementScale(brush, system, rotation, placementScale))
            TileKitMath::ScaleColumns(matrix, Vector3(1.0f / placementScale.x, 1.0f / placementScale.y, 1.0f / placementScale.z));
        // The cell matrix was the leftmost factor, so its inverse has to go on the left. Row,
        // column, rotation and facing must match those of the placement, or part of the cell's own
        // transform stays in the result.
        matrix = Matrix4x4::Inverse(system->GetCellMatrix(row, column, system->facing, rotation, true)) * matrix;
        position = TileKitMath::GetPosition(matrix);
        rotationOut = TileKitMath::GetRotation(matrix);
        scale = TileKitMath::GetScale(matrix);
    }

    // Reports that there is no offset. The outputs change nothing when applied, scale being a
    // factor and so one rather than zero, and false sets this apart from OffsetFromPlacement,
    // which returns true.
    bool Brush::NeutralOffset(Vector3& position, Quaternion& rotation, Vector3& scale)
    {
        position = Vector3();
        rotation = Quaternion::get_identity();
        scale = Vector3(1, 1, 1);
        return false;
    }

    // Meant for one run per new object: with applyPrefabTransform set, a second run would read the
    // already placed transform as the prefab's and compound the two.
    void Brush::ApplyObjectTransforms(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush)
    {
        Ref<TileSystem> system = context->get_TileSystem();
        const int32_t row = context->get_Row();
        const int32_t column = context->get_Column();
        Ref<Transform> transform = tile->gameObject->get_transform();
        // The object was just made from the prefab: its local transform is the prefab's.
        const Matrix4x4 placement = CalculatePlacement(transformBrush, system, row, column, tile->get_Rotation(), transform);
        transform->SetParent(system->GetChunkFromTile(row, column)->get_transform(), false);
        transform->set_localPosition(TileKitMath::GetPosition(placement));
        transform->set_localRotation(TileKitMath::GetRotation(placement));
        const Vector3 scale = TileKitMath::GetScale(placement);
        // One unit in the last place larger, so that neighbouring objects overlap rather than leave a seam.
        transform->set_localScale(Vector3(TileKitMath::NudgeFloat(scale.x, 1), TileKitMath::NudgeFloat(scale.y, 1), TileKitMath::NudgeFloat(scale.z, 1)));
    }

    // Passes no prefab transform, so for a brush that applies one, the prefab's own transform
    // counts as part of the offset.
    bool Brush::CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Transform>& existingTransform,
        Vector3& positionOffset, Quaternion& rotationOffset, Vector3& scaleFactor, const Ref<Brush>& transformBrush)
    {
        return OffsetFromPlacement(context, tile, existingTransform, positionOffset, rotationOffset, scaleFactor, transformBrush, nullptr);
    }

    // Compares local values, so the existing transform must still sit under its chunk. An object
    // moved up by 0.5 yields a position offset of (0, 0.5, 0).
    bool Brush::OffsetFromPlacement(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Transform>& existingTransform,
        Vector3& positionOffset, Quaternion& rotationOffset, Vector3& scaleFactor, const Ref<Brush>& transformBrush, const Ref<Transform>& prefabTransform)
    {
        const Matrix4x4 placement =
            CalculatePlacement(transformBrush, context->get_TileSystem(), context->get_Row(), context->get_Column(), tile->get_Rotation(), prefabTransform);
        const Vector3 scale = TileKitMath::GetScale(placement);
        const Vector3 existingScale = existingTransform->get_localScale();
        positionOffset = existingTransform->get_localPosition() - TileKitMath::GetPosition(placement);
        // The inverse stands on the left so that placement rotation times offset gives the
        // existing rotation back.
        rotationOffset = Quaternion::Inverse(TileKitMath::GetRotation(placement)) * existingTransform->get_localRotation();
        // ApplyObjectTransforms makes objects one float step larger than the placement, so an
        // untouched object of scale 1 measures about 1.0000001, not exactly 1.
        scaleFactor = Vector3(existingScale.x / scale.x, existingScale.y / scale.y, existingScale.z / scale.z);
        return true;
    }

    void Brush::AddBoxCollider(const Ref<GameObject>& object, int32_t colliderKind)
    {
        if (colliderKind == kBoxCollider3D)
            object->AddComponent<TarvoEngine::BoxCollider>();
        else if (colliderKind == kBoxCollider2D)
            object->AddComponent<TarvoEngine::BoxCollider2D>();
    }

    void Brush::PostProcessTileObject(const Ref<ITileContext>&, const Ref<TileData>& tile)
    {
        Ref<GameObject> gameObject = tile->gameObject;
        if (!Object::op_Implicit(gameObject))
            return;
        // Only a brush that is also a MaterialMappings remaps; for others the cast gives null and
        // the materials stay as they are.
        if (Ref<MaterialMappings> mappings = As<MaterialMappings>(RefTo(this)))
            RemapMaterials(gameObject, mappings);
        if (overrideTag)
            gameObject->set_tag(tag);
        if (overrideLayer)
            gameObject->set_layer(layer);
        // Comes last, so that the hook is told of an object whose materials, tag and layer are
        // already set.
        EditorHook::NotifyObjectCreated(gameObject);
    }

    void Brush::RemapMaterials(const Ref<GameObject>& object, const Ref<MaterialMappings>& mappings)
    {
        Ref<Array<Ref<Material>>> sources = mappings->get_SourceMaterials();
        Ref<Array<Ref<Material>>> targets = mappings->get_TargetMaterials();
        if (sources.IsNull() || targets.IsNull())
            return;
        // Unpaired entries of the longer array are ignored: three sources and two targets give two
        // pairs.
        const int32_t pairs = std::min(sources->GetLength(), targets->GetLength());
        if (pairs == 0)
            return;
        Ref<List<Ref<Renderer>>> renderers = SharedRenderers();
        // Emptied however the remapping ends.
        struct ClearOnExit
        {
            Ref<List<Ref<Renderer>>> list;
            ~ClearOnExit() { list->Clear(); }
        } clear{ renderers };
        object->GetComponentsInChildren<Renderer>(false, renderers);
        for (int32_t r = 0; r < renderers->get_Count(); ++r)
        {
            Ref<Renderer> renderer = renderers->get_Item(r);
            Ref<Array<Ref<Material>>> materials = renderer->get_sharedMaterials();
            // Pairs run in order over slots already changed, so A to B followed by B to C turns A
            // into C, while the reverse order leaves it at B.
            for (int32_t pair = 0; pair < pairs; ++pair)
                for (int32_t slot = 0; slot < materials->GetLength(); ++slot)
                    if (Object::op_Equality(materials->Get(slot), sources->Get(pair)))
                        materials->Set(slot, targets->Get(pair));
            renderer->set_sharedMaterials(materials);
        }
    }

    // The tile travels in the arguments, so a factory can tell which record it is making the
    // object for.
    Ref<GameObject> Brush::InstantiateTileObject(const Ref<GameObject>& prefab, const Ref<TileData>& tile, const Ref<TileSystem>& system)
    {
        Ref<TileObjectFactory> factory = TileObjectFactories::Pick();
        return factory->Create(prefab, TileObjectFactories::Args(system, tile));
    }

    void Brush::DestroyTileObject(const Ref<TileData>& tile, const Ref<TileSystem>& system)
    {
        if (!Object::op_Implicit(tile->gameObject))
            return;
        // Picked anew, so the object goes to the factory in effect now, which need not be the one
        // that made it.
        Ref<TileObjectFactory> factory = TileObjectFactories::Pick();
        factory->Destroy(tile->gameObject, TileObjectFactories::Args(system, tile));
    }
}
