// The orientation brush's painting hooks: the record, the object, its
// placement and the preview, each from the variation the tile picked (a
// prefab, or a nested brush that takes over).
#include "Scripts/Kits/TileMap/Brushes/OrientationBrush.h"
#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/Brushes/CustomTilePreview.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/ImmediatePreview.h"

namespace TileMapKit
{
    using TarvoEngine::GameObject;
    using TarvoEngine::Material;
    using TarvoEngine::Matrix4x4;
    using TarvoEngine::Object;
    using TarvoEngine::Quaternion;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    namespace
    {
        // The bits a nested brush's flags replace unless the brush keeps its
        // own: the user flags and Solid.
        constexpr int32_t kNestedBrushFlags = TileFlag::kUserFlags | TileFlag::kSolid;
    }

    void OrientationBrush::WarnAboutMask(const char* format, int32_t mask)
    {
        // The mask is spelled out bit by bit, so 0x00 appears as 00000000. Passing this brush as
        // the context ties the warning to it.
        TarvoEngine::Debug::LogWarningWithContext(Strings::Format(String::NewFromUTF8(format), get_name(), NeighbourMasks::MaskToText(mask)), RefTo(this));
    }

    Ref<TileOrientation> OrientationBrush::OrientationWithVariationsOrWarn(const Ref<TileData>& tile)
    {
        Ref<TileOrientation> orientation = FindOrientation(tile->orientationMask);
        if (orientation.IsNull())
            WarnAboutMask(KitTexts::kOrientationMissing, tile->orientationMask);
        else if (orientation->get_VariationCount() == 0)
        {
            WarnAboutMask(KitTexts::kOrientationWithoutVariations, tile->orientationMask);
            return nullptr;
        }
        // Also reached after the missing-orientation warning, with null, so callers test one value
        // for both failures.
        return orientation;
    }

    Ref<Object> OrientationBrush::ChosenVariation(const Ref<TileOrientation>& orientation, int32_t variationIndex)
    {
        const int32_t count = orientation->get_VariationCount();
        if (count == 0)
            return nullptr;
        // An index outside the variations, such as one stored before some were removed, falls back
        // to the first.
        return (*orientation->variationObjects)[variationIndex >= 0 && variationIndex < count ? variationIndex : 0];
    }

    void OrientationBrush::PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t variationIndex)
    {
        Ref<TileSystem> system = context->get_TileSystem();
        // Neighbours are judged for the context's brush, not for this one, so an orientation brush
        // nested in another joins the way the outer brush does.
        const uint8_t scanned = NeighbourMasks::GetOrientation(system, context->get_Row(), context->get_Column(), context->get_Brush(), tile->get_PaintedRotation());
        const int32_t mask = FindBestMask(scanned);
        Ref<TileOrientation> orientation = FindOrientation(mask);
        if (orientation.IsNull())
        {
            WarnAboutMask(KitTexts::kOrientationMissing, mask);
            return;
        }
        const int32_t count = orientation->get_VariationCount();
        int32_t index = variationIndex;
        // While a bulk edit is open the marker itself is stored, and the refresh at its end draws
        // the variation. Other negative indices count from the end and stop at 0: with two
        // variations -1 gives 1 and -7 gives 0.
        if (index == kChooseVariation)
        {
            // Inside a bulk edit the choice waits for its closing refresh.
            if (system->get_BulkEditDepth() <= 0 || system->get_IsEndingBulkEdit())
                index = orientation->PickWeightedVariation();
        }
        else if (index < 0)
            index = std::max(index + count, 0);
        if (count > 0)
        {
            Ref<Brush> nested = As<Brush>(ChosenVariation(orientation, index));
            // The nested brush writes into the same record, so it has to run before the fields
            // below are set. Later hooks use the mask and index stored here to find this nested
            // brush again, and values it wrote itself would lead them elsewhere.
            if (!nested.IsNull())
                nested->PrepareTileData(context, tile, index);
        }
        // The stored mask is the one FindBestMask settled on, so the later hooks can look it up
        // exactly, without a fallback search.
        tile->orientationMask = static_cast<uint8_t>(mask);
        tile->variationIndex = static_cast<uint8_t>(index);
        // Starts from the painted rotation so that repeated refreshes do not add up. Painted at 3
        // with offset 2, the tile shows turn (3 + 2) % 4 = 1.
        tile->set_Rotation((tile->get_PaintedRotation() + orientation->rotationOffset) % 4);
    }

    void OrientationBrush::CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile)
    {
        Ref<TileOrientation> orientation = OrientationWithVariationsOrWarn(tile);
        if (orientation.IsNull())
            return;
        Ref<Object> variation = ChosenVariation(orientation, tile->variationIndex);
        if (Ref<Brush> nested = As<Brush>(variation))
        {
            // Only the user flags and Solid are swapped; the other bits stay. A tile with 0x1 over
            // a nested brush with 0x2 and Solid ends up with 0x2 and Solid. The swap comes first,
            // so the nested hooks see the new flags.
            if (!keepOwnFlags)
                tile->flags = (tile->flags & ~kNestedBrushFlags) | (nested->get_TileFlags() & kNestedBrushFlags);
            nested->CreateTileObject(context, tile);
            nested->PostProcessTileObject(context, tile);
        }
        else if (Ref<GameObject> prefab = As<GameObject>(variation))
            tile->gameObject = InstantiateTileObject(prefab, tile, context->get_TileSystem());
    }

    void OrientationBrush::ApplyObjectTransforms(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush)
    {
        // Only a call that names this brush as the transform brush is forwarded. When a brush
        // further out supplies the transforms, the base class places the object with them
        // directly.
        if (transformBrush.GetObject() == this)
        {
            Ref<TileOrientation> orientation = FindOrientation(tile->orientationMask);
            Ref<Brush> nested = orientation.IsNull() ? Ref<Brush>() : As<Brush>(ChosenVariation(orientation, tile->variationIndex));
            if (!nested.IsNull())
            {
                // Given itself as transform brush, a nested orientation brush passes the same test
                // and can forward again. With overrideTransforms it gets this brush instead and
                // does not forward.
                nested->ApplyObjectTransforms(context, tile, overrideTransforms ? transformBrush : nested);
                return;
            }
        }
        Brush::ApplyObjectTransforms(context, tile, transformBrush);
    }

    bool OrientationBrush::CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Transform>& existingTransform,
        Vector3& positionOffset, Quaternion& rotationOffset, Vector3& scaleFactor, const Ref<Brush>& transformBrush)
    {
        Ref<TileOrientation> orientation = FindOrientation(tile->orientationMask);
        Ref<Object> variation = orientation.IsNull() ? Ref<Object>() : ChosenVariation(orientation, tile->variationIndex);
        if (Ref<Brush> nested = As<Brush>(variation))
        {
            // Unlike placement, the offset is forwarded whoever asks, and a transform brush from
            // further out is passed on unchanged.
            const Ref<Brush> passed = transformBrush.GetObject() == this && !overrideTransforms ? nested : transformBrush;
            return nested->CalculateManualOffset(context, tile, existingTransform, positionOffset, rotationOffset, scaleFactor, passed);
        }
        if (Ref<GameObject> prefab = As<GameObject>(variation))
        {
            return OffsetFromPlacement(context, tile, existingTransform, positionOffset, rotationOffset, scaleFactor, transformBrush,
                prefab->get_transform());
        }
        return NeutralOffset(positionOffset, rotationOffset, scaleFactor);
    }

    void OrientationBrush::DrawPreview(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Material>& previewMaterial,
        const Ref<Brush>& transformBrush)
    {
        // The preview goes through the fallback search, so a record whose mask has no entry of its
        // own still shows the closest orientation.
        Ref<TileOrientation> orientation = FindClosestOrientation(tile->orientationMask);
        Ref<Object> variation = orientation.IsNull() ? Ref<Object>() : ChosenVariation(orientation, tile->variationIndex);
        if (Ref<Brush> nested = As<Brush>(variation))
        {
            nested->DrawPreview(context, tile, previewMaterial, transformBrush.GetObject() == this && !overrideTransforms ? nested : transformBrush);
            return;
        }
        Ref<GameObject> prefab = As<GameObject>(variation);
        if (!Object::op_Implicit(prefab))
            return;
        Ref<Transform> prefabTransform = prefab->get_transform();
        const Matrix4x4 matrix = ImmediatePreview::get_PreviewMatrix() *
            CalculatePlacement(transformBrush, context->get_TileSystem(), context->get_Row(), context->get_Column(), tile->get_Rotation(), prefabTransform);
        Ref<CustomTilePreview> custom = prefab->GetComponent<CustomTilePreview>();
        // The component is asked first and gets the finished matrix. Its false falls through to
        // drawing the hierarchy.
        if (!custom.IsNull() && custom->DrawTilePreview(context, tile, previewMaterial, matrix))
            return;
        // The mappings come from the context's brush, so a prefab reached through a nested brush
        // is drawn with the outer brush's materials. A brush that maps no materials gives null
        // here.
        ImmediatePreview::DrawHierarchy(previewMaterial, prefabTransform, matrix, As<MaterialMappings>(context->get_Brush()));
    }
}
