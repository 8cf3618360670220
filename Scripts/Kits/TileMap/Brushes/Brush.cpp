// The brush's painting flow: paint, paint rotated, refresh, cycle, the
// post-paint step and the user flags of the tiles it paints.
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include <algorithm>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TileMapKit
{
    using TarvoEngine::Object;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    namespace
    {
        // Runs a brush's paint, refresh and cycle operations on a cell of a tile system. Each
        // operation fills one shared context and one shared scratch record, lets the brush kind
        // complete the record in PrepareTileData, and compares it with what the cell holds. Only a
        // real change is stored through SetTileFrom, after which FinishTile creates the object or,
        // in a bulk edit, marks the tile for later. Because the context and record are shared, a
        // nested paint from a hook would overwrite those of the outer one. The rest handles
        // variation indices, user flags and their labels.
        constexpr int32_t kUserFlagCount = 16;
        // What a refresh with flag 4 keeps of the old flag word.
        constexpr int32_t kKeptFlags = TileFlag::kSolid | TileFlag::kUserFlags;
    }

    // The accessors below call EnsureClassInitialized before reading these statics, so they are
    // filled on first use. A new shared object needs the same guard in its accessor.
    void Brush::StaticCtor()
    {
        s_Context = New<TileContext>();
        s_ScratchTile = New<TileData>();
        s_Renderers = New<List<Ref<TarvoEngine::Renderer>>>();
    }

    void Brush::Ctor() { tag = String::NewFromUTF8(KitTexts::kDefaultTag); }

    Ref<TileContext> Brush::SharedContext()
    {
        EnsureClassInitialized<Brush>();
        return s_Context.Get();
    }

    Ref<TileData> Brush::SharedScratchTile()
    {
        EnsureClassInitialized<Brush>();
        return s_ScratchTile.Get();
    }

    // Clearing comes first because the record still holds the previous paint's mask, flags and
    // rotation. Callers set flags and rotation on the returned record afterwards; set earlier,
    // they would be lost.
    Ref<TileData> Brush::BeginPaint(const Ref<TileSystem>& system, int32_t row, int32_t column)
    {
        SharedContext()->Set(RefTo(this), system, row, column);
        Ref<TileData> tile = SharedScratchTile();
        tile->Clear();
        tile->brush = RefTo(this);
        return tile;
    }

    Ref<List<Ref<TarvoEngine::Renderer>>> Brush::SharedRenderers()
    {
        EnsureClassInitialized<Brush>();
        return s_Renderers.Get();
    }

    // One variation here and index 0 from PickRandomVariation belong together: a kind that
    // overrides one should keep the picked index below the count.
    int32_t Brush::CountVariations(int32_t) { return 1; }

    void Brush::DrawPreview(const Ref<ITileContext>&, const Ref<TileData>&, const Ref<TarvoEngine::Material>&, const Ref<Brush>&) {}

    int32_t Brush::PickRandomVariation(int32_t) { return 0; }

    Ref<TarvoEngine::Material> Brush::GetNthMaterial(int32_t) { return nullptr; }

    Ref<TileData> Brush::Paint(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t variationIndex)
    {
        return PaintTile(system, row, column, BeginPaint(system, row, column), variationIndex);
    }

    Ref<TileData> Brush::Paint(const Ref<TileSystem>& system, TileIndex index, int32_t variationIndex) { return Paint(system, index.row, index.column, variationIndex); }

    Ref<TileData> Brush::PaintRotated(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t rotation, int32_t variationIndex)
    {
        Ref<TileData> tile = BeginPaint(system, row, column);
        // Rotation is written before PaintTile runs, so PrepareTileData already sees it when it
        // works out the tile.
        tile->set_PaintedRotation(rotation);
        tile->set_Rotation(rotation);
        return PaintTile(system, row, column, tile, variationIndex);
    }

    Ref<TileData> Brush::PaintRotated(const Ref<TileSystem>& system, TileIndex index, int32_t rotation, int32_t variationIndex)
    {
        return PaintRotated(system, index.row, index.column, rotation, variationIndex);
    }

    Ref<TileData> Brush::PaintTile(const Ref<TileSystem>& system, int32_t row, int32_t column, const Ref<TileData>& tile, int32_t variationIndex)
    {
        Ref<TileContext> context = SharedContext();
        // Paint and PaintRotated have already set the context, but PaintTile can also be called
        // directly with a caller's own record, so it is set again here.
        context->Set(RefTo(this), system, row, column);
        // The flags are added with OR so that bits the caller already put on the record survive.
        // With kPainted set, the word can be zero further down only if PrepareTileData cleared it,
        // which is how a kind cancels the paint.
        tile->flags |= get_TileFlags() | TileFlag::kPainted;
        Ref<TileData> existing = system->GetTile(row, column);
        PrepareTileData(context, tile, variationIndex);
        // An equal tile is left alone, so painting over the same cell repeatedly does not rebuild
        // its object. If that object has gone missing, the tile is painted again even though the
        // records match.
        if (tile->flags == 0 || (!existing.IsNull() && existing->Equals(tile) && !existing->get_IsGameObjectMissing()))
            return nullptr;
        Ref<TileData> stored = system->SetTileFrom(row, column, tile);
        FinishTile(context, stored);
        if (stored->get_Procedural())
            system->UpdateProceduralTiles(false);
        return stored;
    }

    Ref<TileData> Brush::RefreshTile(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t refreshFlags)
    {
        // An empty cell has nothing to refresh. The check precedes BeginPaint, so in that case the
        // shared context and record stay untouched.
        Ref<TileData> existing = system->GetTile(row, column);
        if (existing.IsNull())
            return nullptr;
        Ref<TileData> tile = BeginPaint(system, row, column);
        // Flags come afresh from the brush, so edits to the brush reach tiles already painted.
        // Flags changed on the tile itself are lost unless kKeepFlags makes ReplaceTile put them
        // back.
        tile->flags = get_TileFlags() | TileFlag::kPainted;
        tile->set_PaintedRotation(existing->get_PaintedRotation());
        tile->set_Rotation(existing->get_Rotation());
        Ref<TileContext> context = SharedContext();
        // The old variation index is passed on, so a refresh does not pick a new random variation.
        PrepareTileData(context, tile, existing->variationIndex);
        if (tile->flags == 0 || !((refreshFlags & RefreshFlag::kForce) != 0 || !existing->Equals(tile) || existing->get_IsGameObjectMissing()))
            return nullptr;
        ReplaceTile(context, existing, tile, refreshFlags);
        return existing;
    }

    Ref<TileData> Brush::RefreshTile(const Ref<TileSystem>& system, TileIndex index, int32_t refreshFlags)
    {
        return RefreshTile(system, index.row, index.column, refreshFlags);
    }

    Ref<TileData> Brush::CycleTile(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t rotation, int32_t variationIndex)
    {
        Ref<TileData> existing = system->GetTile(row, column);
        if (existing.IsNull())
            return nullptr;
        // Taken before ReplaceTile, since the cell's record may be overwritten there. The test at
        // the end needs both states: a tile that stops being procedural requires a mesh update
        // just as one that becomes procedural does.
        const int32_t previousFlags = existing->flags;
        // This wraps a single step past either end, -1 to 3 and 4 to 0. It is no modulo: 6 also
        // gives 0, not 2.
        if (rotation < 0)
            rotation = 3;
        else if (rotation >= 4)
            rotation = 0;
        Ref<TileData> tile = BeginPaint(system, row, column);
        tile->flags = get_TileFlags() | TileFlag::kPainted;
        tile->set_PaintedRotation(rotation);
        tile->set_Rotation(rotation);
        Ref<TileContext> context = SharedContext();
        // The painted rotation must be set before this call, because NormalizeVariationIndex uses
        // it to compute the mask whose variations are counted.
        PrepareTileData(context, tile, NormalizeVariationIndex(context, tile, variationIndex));
        // Unlike painting and refreshing, cycling does not look for a missing object; an equal
        // record alone ends it.
        if (tile->flags == 0 || existing->Equals(tile))
            return nullptr;
        ReplaceTile(context, existing, tile, RefreshFlag::kSurroundings);
        if ((previousFlags & TileFlag::kProcedural) != 0 || existing->get_Procedural())
            system->UpdateProceduralTiles(false);
        return existing;
    }

    Ref<TileData> Brush::CycleTile(const Ref<TileSystem>& system, int32_t row, int32_t column, int32_t variationIndex)
    {
        Ref<TileData> existing = system->GetTile(row, column);
        return existing.IsNull() ? Ref<TileData>() : CycleTile(system, row, column, existing->get_PaintedRotation(), variationIndex);
    }

    // Brings an index into the range of the variations available for the cell's current mask,
    // wrapping one round at most. With 4 variations, -1 gives 3, -6 gives 0, 6 gives 2 and 9 gives
    // 0. kChooseVariation gets no special treatment: 255 with 4 variations becomes 0, not a random
    // pick.
    int32_t Brush::NormalizeVariationIndex(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t index)
    {
        Ref<Brush> brush = context->get_Brush();
        const uint8_t mask = NeighbourMasks::GetOrientation(context->get_TileSystem(), context->get_Row(), context->get_Column(), brush, tile->get_PaintedRotation());
        const int32_t count = brush->CountVariations(mask);
        if (index < 0)
            return std::max(count + index, 0);
        if (index < count)
            return index;
        return index - count < count ? index - count : 0;
    }

    void Brush::FinishTile(const Ref<ITileContext>& context, const Ref<TileData>& tile)
    {
        Ref<TileSystem> system = context->get_TileSystem();
        Ref<Chunk> chunk = system->GetChunkFromTile(context->get_Row(), context->get_Column());
        // Outside a bulk edit the object is made at once. The order matters: transforms need the
        // created object, and the painted event comes last so that listeners see a placed, tagged
        // tile that is no longer dirty.
        if (system->bulkEditDepth <= 0)
        {
            CreateTileObject(context, tile);
            if (Object::op_Implicit(tile->gameObject))
            {
                ApplyObjectTransforms(context, tile, RefTo(this));
                tile->set_HasGameObject(true);
                if (isStatic)
                    tile->gameObject->set_isStatic(true);
            }
            else
                tile->set_HasGameObject(false);
            tile->set_Dirty(false);
            // This runs for tiles without an object too, so an override has to cope with an empty
            // gameObject.
            PostProcessTileObject(context, tile);
            PaintTools::RaiseTilePainted(context, tile);
        }
        else
        {
            // The closing scan of the bulk edit finishes it.
            tile->set_Dirty(true);
            chunk->set_Dirty(true);
        }
        // Applies in both modes: even in a bulk edit the chunk is marked and asked for its
        // procedural mesh right away.
        if (tile->get_Procedural())
        {
            chunk->set_ProceduralDirty(true);
            chunk->GetProceduralMesh(true);
        }
    }

    void Brush::ReplaceTile(const Ref<TileContext>& context, const Ref<TileData>& existing, const Ref<TileData>& replacement, int32_t refreshFlags)
    {
        ManualOffset offset;
        bool keepOffset = false;
        // The offset is measured while the cell still has its old object; once the replacement is
        // stored and finished, that placement can no longer be read.
        if ((refreshFlags & RefreshFlag::kKeepManualOffset) != 0 && Object::op_Implicit(existing->gameObject))
            keepOffset = CalculateManualOffset(context, existing, existing->gameObject->get_transform(), offset.position, offset.rotation, offset.scale, RefTo(this));
        const int32_t previousFlags = existing->flags;
        Ref<TileData> stored = context->tileSystem->SetTileFrom(context->row, context->column, replacement);
        FinishTile(context, stored);
        if (keepOffset && Object::op_Implicit(stored->gameObject))
        {
            Ref<Transform> transform = stored->gameObject->get_transform();
            // The new object already has its computed placement, so the offset goes on top:
            // position is added, rotation multiplied on the right, scale multiplied per axis. A
            // scale of (2,2,2) with an offset of (1,0.5,1) becomes (2,1,2).
            transform->set_localPosition(transform->get_localPosition() + offset.position);
            transform->set_localRotation(transform->get_localRotation() * offset.rotation);
            transform->set_localScale(Vector3::Scale(transform->get_localScale(), offset.scale));
        }
        if ((refreshFlags & RefreshFlag::kKeepFlags) != 0)
            stored->flags = (stored->flags & ~kKeptFlags) | (previousFlags & kKeptFlags);
    }

    void Brush::CheckUserFlagNumber(int32_t number)
    {
        // Numbers start at 1 while bits start at 0, so 0 would lead to a shift by -1. Both
        // accessors check before shifting.
        if (number < 1 || number > kUserFlagCount)
            Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8(KitTexts::kUserFlagOutOfRange), String::NewFromUTF8("flag")));
    }

    bool Brush::GetUserFlag(int32_t number)
    {
        CheckUserFlagNumber(number);
        return (get_TileFlags() & (1 << (number - 1))) != 0;
    }

    void Brush::SetUserFlag(int32_t number, bool value)
    {
        CheckUserFlagNumber(number);
        // Flag 1 is bit 0x0001 and flag 16 is bit 0x8000. Reading and writing go through the
        // virtual accessors, so a kind that keeps its flags elsewhere still works.
        const int32_t bit = 1 << (number - 1);
        set_TileFlags(value ? (get_TileFlags() | bit) : (get_TileFlags() & ~bit));
    }

    void Brush::set_IsSolid(bool value) { set_TileFlags(value ? (get_TileFlags() | TileFlag::kSolid) : (get_TileFlags() & ~TileFlag::kSolid)); }

    Ref<Array<Ref<String>>> Brush::GetUserFlagLabels()
    {
        Ref<Array<Ref<String>>> parts;
        if (!userFlagLabels.IsNull() && userFlagLabels->GetLength() > 0)
        {
            parts = Strings::Split(userFlagLabels, static_cast<char16_t>(KitTexts::kUserFlagLabelSeparator[0]));
            // Exactly 16 parts are returned as split. Any other count is fitted below: 3 parts
            // fill the first three labels and the filler takes the other 13, while of 20 parts the
            // last four are dropped.
            if (parts->GetLength() == kUserFlagCount)
                return parts;
        }
        Ref<Array<Ref<String>>> labels = Array<Ref<String>>::New(kUserFlagCount);
        const Ref<String> empty = String::NewFromUTF8("");
        for (int32_t i = 0; i < kUserFlagCount; ++i)
            labels->Set(i, !parts.IsNull() && i < parts->GetLength() ? parts->Get(i) : empty);
        return labels;
    }
}
