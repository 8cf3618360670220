/*
 * Registers the tile map's types with the script runtime: their names, fields with access and
 * storage flags, interfaces, enum values and methods. One entry function creates a single
 * ScriptRegistration for the game image and passes it through five helpers, which cover tile data
 * and painting, utilities, tilesets, the tile system with its chunks, and brushes together with
 * colliders and factories. Three templates hold the parts that several types have in common. The
 * helpers return nothing; the error count of the shared registration object is the result of the
 * whole run.
 */
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Kits/TileMap/Brushes/AutoJoinBrush.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Brushes/CustomTilePreview.h"
#include "Scripts/Kits/TileMap/Brushes/EmptyObjectBrush.h"
#include "Scripts/Kits/TileMap/Brushes/OrientationBrush.h"
#include "Scripts/Kits/TileMap/Brushes/ProxyBrush.h"
#include "Scripts/Kits/TileMap/Brushes/TileObjectFactory.h"
#include "Scripts/Kits/TileMap/Brushes/TilesetBrush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderBox.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReduction.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReductionSettings.h"
#include "Scripts/Kits/TileMap/PloppedObject.h"
#include "Scripts/Kits/TileMap/ChunkMeshBuilder.h"
#include "Scripts/Kits/TileMap/NeighbourMasks.h"
#include "Scripts/Kits/TileMap/PaintTools.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/TileSystemStripping.h"
#include "Scripts/Kits/TileMap/Tilesets/AutoJoinTileset.h"
#include "Scripts/Kits/TileMap/Tilesets/Tileset.h"
#include "Scripts/Kits/TileMap/Utilities/EditorHook.h"
#include "Scripts/Kits/TileMap/Utilities/ImmediatePreview.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"
#include "Scripts/Kits/TileMap/Utilities/TimingLog.h"

namespace TileMapKit
{
    namespace
    {
        // The same text stands in the TARVO_STRUCT_NAMED and TARVO_CLASS_NAMED lines of the types,
        // for example that of TilePaintedEventArgs, so a namespace or class name has to be changed
        // in both places together.
        constexpr const char* kNamespace = "TileMapKit";
        constexpr uint32_t kPublic = kFieldPublic;
        // For private state that must stay out of serialized data, such as ChunkMesh::chunk or
        // TileSystem::scaleCache. A field that has to survive saving and loading cannot use it.
        // ColliderBox passes kFieldPrivate alone, which carries no such exclusion.
        constexpr uint32_t kCache = kFieldPrivate | kFieldNotSerialized;

        // Registers one delegate type D. Its direct C++ base is a DelegateOf specialization, but
        // the parent registered is MulticastDelegate, the same one that the handler's
        // TARVO_CLASS_NAMED line names, so the two statements of the parent agree.
        template<class D>
        void RegisterHandler(ScriptRegistration& r, const char* name)
        {
            // Kept in a named variable because RegisterScriptMembers takes the builder as an
            // argument once the parent has been set on it.
            ScriptClassBuilder<D> builder = r.Class<D>(kNamespace, name);
            // The template keyword is required: the builder's type depends on D, and without it
            // the opening angle bracket would be parsed as a less-than sign.
            builder.template Parent<MulticastDelegate>();
            // D supplies its own member list, so no handler members are spelled out here.
            D::RegisterScriptMembers(builder);
        }

        // Serves the two argument structs that share a layout. The member pointers are formed from
        // S, so with S = WillEraseTileEventArgs the third field is &WillEraseTileEventArgs::tile.
        // ChunkCreatedEventArgs does not fit: it has a chunk where the others have a tile, and no
        // get_Brush, so using it here would not compile.
        template<class S>
        void RegisterEventArgs(ScriptRegistration& r, const char* name)
        {
            // Field is called without explicit template arguments, whereas Method gets the member
            // as one. As the builder type depends on S, only the Method calls need the template
            // keyword.
            r.Class<S>(kNamespace, name)
                .Field("tileSystem", &S::tileSystem, kPublic)
                .Field("tileIndex", &S::tileIndex, kPublic)
                .Field("tile", &S::tile, kPublic)
                .template Method<&S::get_Brush>("get_Brush")
                .template Method<&S::get_GameObject>("get_GameObject");
        }

        // Covers the cell and tile types, the three events with their arguments and handlers, and
        // the painting functions. Members are listed by hand, so a new field is registered here
        // only once it has its own line in the matching chain.
        void RegisterTileData(ScriptRegistration& r)
        {
            // Equals is overloaded for a TileIndex and for a boxed object, so its bare address
            // would be ambiguous and the cast picks one. The boxed version is the one registered;
            // the typed version is not in the list.
            r.Class<TileIndex>(kNamespace, "TileIndex")
                .Serializable()
                .TARVO_FIELD(TileIndex, row, kPublic)
                .TARVO_FIELD(TileIndex, column, kPublic)
                .Method<static_cast<bool (TileIndex::*)(const Ref<ScriptObject>&) const>(&TileIndex::Equals)>("Equals")
                .Method<&TileIndex::GetHashCode>("GetHashCode")
                .Method<&TileIndex::ToString>("ToString");
            // Registered with its interface alone. Equals and GetHashCode are overrides of
            // IEqualityComparer<TileIndex>, and get_Instance is not listed.
            r.Class<TileIndexComparer>(kNamespace, "TileIndexComparer").Implements<IEqualityComparer<TileIndex>>();
            // The cast again selects the boxed Equals. TileData has a single brush field; the four
            // getters for particular brush kinds are registered as methods and add no further
            // fields.
            r.Class<TileData>(kNamespace, "TileData")
                .Serializable()
                .TARVO_FIELD(TileData, flags, kPublic)
                .TARVO_FIELD(TileData, gameObject, kPublic)
                .TARVO_FIELD(TileData, orientationMask, kPublic)
                .TARVO_FIELD(TileData, variationIndex, kPublic)
                .TARVO_FIELD(TileData, tileIndex, kPublic)
                .TARVO_FIELD(TileData, tileset, kPublic)
                .TARVO_FIELD(TileData, brush, kPublic)
                .Method<static_cast<bool (TileData::*)(const Ref<ScriptObject>&) const>(&TileData::Equals)>("Equals")
                .Method<&TileData::GetHashCode>("GetHashCode")
                .TARVO_METHOD(TileData, get_OrientationBrush)
                .TARVO_METHOD(TileData, get_TilesetBrush)
                .TARVO_METHOD(TileData, get_AutoJoinBrush)
                .TARVO_METHOD(TileData, get_ProxyBrush);
            // Registers row and column as two separate fields, unlike the event arguments, which
            // carry one tileIndex.
            r.Class<TileTraceHit>(kNamespace, "TileTraceHit")
                .TARVO_FIELD(TileTraceHit, row, kPublic)
                .TARVO_FIELD(TileTraceHit, column, kPublic)
                .TARVO_FIELD(TileTraceHit, tile, kPublic);
            RegisterEventArgs<TilePaintedEventArgs>(r, "TilePaintedEventArgs");
            RegisterEventArgs<WillEraseTileEventArgs>(r, "WillEraseTileEventArgs");
            r.Class<ChunkCreatedEventArgs>(kNamespace, "ChunkCreatedEventArgs")
                .TARVO_FIELD(ChunkCreatedEventArgs, tileSystem, kPublic)
                .TARVO_FIELD(ChunkCreatedEventArgs, chunk, kPublic)
                .TARVO_FIELD(ChunkCreatedEventArgs, tileIndex, kPublic)
                .Method<&ChunkCreatedEventArgs::get_GameObject>("get_GameObject");
            RegisterHandler<TilePaintedEventHandler>(r, "TilePaintedEventHandler");
            RegisterHandler<WillEraseTileEventHandler>(r, "WillEraseTileEventHandler");
            RegisterHandler<ChunkCreatedEventHandler>(r, "ChunkCreatedEventHandler");
            // FloodFill is registered twice under one name. The casts spell out the full
            // signatures, which differ only in a trailing Ref<List<TileIndex>>, because the
            // address of an overloaded function cannot be resolved otherwise. Changing either
            // parameter list means changing its cast too, or the code stops compiling. The three
            // events appear as add and remove pairs; a new event needs both halves so that a
            // subscriber can also detach.
            r.Class<PaintTools>(kNamespace, "PaintTools")
                .Method<&PaintTools::add_TilePainted>("add_TilePainted")
                .Method<&PaintTools::remove_TilePainted>("remove_TilePainted")
                .Method<&PaintTools::add_WillEraseTile>("add_WillEraseTile")
                .Method<&PaintTools::remove_WillEraseTile>("remove_WillEraseTile")
                .Method<&PaintTools::add_ChunkCreated>("add_ChunkCreated")
                .Method<&PaintTools::remove_ChunkCreated>("remove_ChunkCreated")
                .TARVO_METHOD(PaintTools, get_FloodFillLimit)
                .TARVO_METHOD(PaintTools, set_FloodFillLimit)
                .TARVO_METHOD(PaintTools, EaseInCubic)
                .TARVO_METHOD(PaintTools, Paint)
                .TARVO_METHOD(PaintTools, PaintPoint)
                .TARVO_METHOD(PaintTools, PaintLine)
                .TARVO_METHOD(PaintTools, PaintLineWithNib)
                .TARVO_METHOD(PaintTools, PaintLineWithCircleNib)
                .TARVO_METHOD(PaintTools, PaintLineWithSquareNib)
                .TARVO_METHOD(PaintTools, PaintCircle)
                .TARVO_METHOD(PaintTools, PaintCircleOutline)
                .TARVO_METHOD(PaintTools, PaintSquare)
                .TARVO_METHOD(PaintTools, PaintSquareOutline)
                .TARVO_METHOD(PaintTools, PaintRectangle)
                .Method<static_cast<void (*)(const Ref<TileSystem>&, TileIndex, const PaintingArgs&)>(&PaintTools::FloodFill)>("FloodFill")
                .Method<static_cast<void (*)(const Ref<TileSystem>&, TileIndex, const PaintingArgs&, const Ref<List<TileIndex>>&)>(&PaintTools::FloodFill)>("FloodFill")
                .TARVO_METHOD(PaintTools, ApplyVariations);
            // Both FloodFill overloads take this struct by const reference, as their casts above
            // show, so a fill cannot assign to the caller's options through that parameter.
            r.Class<PaintingArgs>(kNamespace, "PaintingArgs")
                .TARVO_FIELD(PaintingArgs, brush, kPublic)
                .TARVO_FIELD(PaintingArgs, variation, kPublic)
                .TARVO_FIELD(PaintingArgs, variationShift, kPublic)
                .TARVO_FIELD(PaintingArgs, rotation, kPublic)
                .TARVO_FIELD(PaintingArgs, fillRatePercentage, kPublic)
                .TARVO_FIELD(PaintingArgs, randomizeRotation, kPublic)
                .TARVO_FIELD(PaintingArgs, paintAroundExistingTiles, kPublic)
                .TARVO_METHOD(PaintingArgs, get_Default)
                .TARVO_METHOD(PaintingArgs, GetDefaults)
                .TARVO_METHOD(PaintingArgs, ResolveVariation);
        }

        // TileKitMath, TimingLog and ImmediatePreview are registered by name only, with no members
        // listed for them. EditorHook and TimingSection add their public fields.
        void RegisterUtilities(ScriptRegistration& r)
        {
            r.Class<TileKitMath>(kNamespace, "TileKitMath");
            r.Class<EditorHook>(kNamespace, "EditorHook").TARVO_FIELD(EditorHook, emptyChunkPreference, kPublic);
            r.Class<TimingSection>(kNamespace, "TimingSection")
                .TARVO_FIELD(TimingSection, name, kPublic)
                .TARVO_FIELD(TimingSection, start, kPublic)
                .TARVO_FIELD(TimingSection, lines, kPublic);
            r.Class<TimingLog>(kNamespace, "TimingLog");
            r.Class<ImmediatePreview>(kNamespace, "ImmediatePreview");
        }

        // TilesetMetrics is registered ahead of Tileset, which names it as an interface.
        void RegisterTilesets(ScriptRegistration& r)
        {
            // These 18 getters run parallel to the first 18 fields of Tileset, in the same order.
            // The numbered names follow the position in the list: get_Columns is fourth, so the
            // next is get_Metric5, and after the two increments in places seven and eight comes
            // get_Metric9. A getter inserted in the middle would put the later numbers out of
            // step.
            r.Class<TilesetMetrics>(kNamespace, "TilesetMetrics")
                .TARVO_METHOD(TilesetMetrics, get_Metric1)
                .TARVO_METHOD(TilesetMetrics, get_Metric2)
                .TARVO_METHOD(TilesetMetrics, get_Metric3)
                .TARVO_METHOD(TilesetMetrics, get_Columns)
                .TARVO_METHOD(TilesetMetrics, get_Metric5)
                .TARVO_METHOD(TilesetMetrics, get_Metric6)
                .TARVO_METHOD(TilesetMetrics, get_TileIncrementX)
                .TARVO_METHOD(TilesetMetrics, get_TileIncrementY)
                .TARVO_METHOD(TilesetMetrics, get_Metric9)
                .TARVO_METHOD(TilesetMetrics, get_Metric10)
                .TARVO_METHOD(TilesetMetrics, get_TileUvWidth)
                .TARVO_METHOD(TilesetMetrics, get_TileUvHeight)
                .TARVO_METHOD(TilesetMetrics, get_Metric13)
                .TARVO_METHOD(TilesetMetrics, get_UvOffsetX)
                .TARVO_METHOD(TilesetMetrics, get_UvOffsetY)
                .TARVO_METHOD(TilesetMetrics, get_Metric16)
                .TARVO_METHOD(TilesetMetrics, get_UvInsetX)
                .TARVO_METHOD(TilesetMetrics, get_UvInsetY);
            // The fields from metric1 to uvInsetY pair up by name with the getters of
            // TilesetMetrics, so a metric added to one list needs its partner in the other. The
            // getters are not repeated in this chain, which only names the interface with
            // Implements. From procedural onwards the fields have no counterpart in that
            // interface.
            r.Class<Tileset>(kNamespace, "Tileset")
                .Implements<TilesetMetrics>()
                .TARVO_FIELD(Tileset, metric1, kPublic)
                .TARVO_FIELD(Tileset, metric2, kPublic)
                .TARVO_FIELD(Tileset, metric3, kPublic)
                .TARVO_FIELD(Tileset, columns, kPublic)
                .TARVO_FIELD(Tileset, metric5, kPublic)
                .TARVO_FIELD(Tileset, metric6, kPublic)
                .TARVO_FIELD(Tileset, tileIncrementX, kPublic)
                .TARVO_FIELD(Tileset, tileIncrementY, kPublic)
                .TARVO_FIELD(Tileset, metric9, kPublic)
                .TARVO_FIELD(Tileset, metric10, kPublic)
                .TARVO_FIELD(Tileset, tileUvWidth, kPublic)
                .TARVO_FIELD(Tileset, tileUvHeight, kPublic)
                .TARVO_FIELD(Tileset, metric13, kPublic)
                .TARVO_FIELD(Tileset, uvOffsetX, kPublic)
                .TARVO_FIELD(Tileset, uvOffsetY, kPublic)
                .TARVO_FIELD(Tileset, metric16, kPublic)
                .TARVO_FIELD(Tileset, uvInsetX, kPublic)
                .TARVO_FIELD(Tileset, uvInsetY, kPublic)
                .TARVO_FIELD(Tileset, procedural, kPublic)
                .TARVO_FIELD(Tileset, atlasMaterial, kPublic)
                .TARVO_FIELD(Tileset, atlasTexture, kPublic)
                .TARVO_FIELD(Tileset, editorReference, kPublic)
                .TARVO_FIELD(Tileset, tileMeshes, kPublic)
                .TARVO_METHOD(Tileset, GetTileTexCoords)
                .TARVO_METHOD(Tileset, GetTileMesh)
                .TARVO_METHOD(Tileset, GetTileMeshIfExists)
                .TARVO_METHOD(Tileset, RefreshTileMesh)
                .TARVO_METHOD(Tileset, SetAtlas)
                .TARVO_METHOD(Tileset, SetMetricsFrom);
            // Lists three fields and the mask lookups only; metric and atlas fields appear in the
            // Tileset chain and are not repeated.
            r.Class<AutoJoinTileset>(kNamespace, "AutoJoinTileset")
                .TARVO_FIELD(AutoJoinTileset, joinSetting, kPublic)
                .TARVO_FIELD(AutoJoinTileset, option1, kPublic)
                .TARVO_FIELD(AutoJoinTileset, option2, kPublic)
                .TARVO_METHOD(AutoJoinTileset, GetMaskForIndex)
                .TARVO_METHOD(AutoJoinTileset, FindJoinIndex)
                .TARVO_METHOD(AutoJoinTileset, IndexOfMask);
        }

        // Goes from the smaller pieces to the whole: the chunk's mesh, the mesh builder, the
        // chunk, and last the TileSystem. The flags decide what is stored: kCache keeps a value
        // out of serialized data, such as a chunk's link to its tile system, and the other fields
        // here are kPublic.
        void RegisterTileSystem(ScriptRegistration& r)
        {
            // The link to the chunk is the one field here marked as not serialized, so it has to
            // be set again after a load. The mesh, renderer and filter references carry no such
            // mark.
            r.Class<ChunkMesh>(kNamespace, "ChunkMesh")
                .TARVO_FIELD(ChunkMesh, chunk, kCache)
                .TARVO_FIELD(ChunkMesh, mesh, kPublic)
                .TARVO_FIELD(ChunkMesh, meshRenderer, kPublic)
                .TARVO_FIELD(ChunkMesh, meshFilter, kPublic)
                .TARVO_FIELD(ChunkMesh, isBuilt, kPublic)
                .TARVO_FIELD(ChunkMesh, exactBuffers, kPublic)
                .TARVO_FIELD(ChunkMesh, persistentMesh, kPublic)
                .TARVO_FIELD(ChunkMesh, hasNormals, kPublic)
                .TARVO_METHOD(ChunkMesh, UpdateMesh)
                .TARVO_METHOD(ChunkMesh, EnsureBuilt)
                .TARVO_METHOD(ChunkMesh, UpdateUVs)
                .MessageMethods();
            // None of the eight fields is marked kCache, and no methods are listed.
            r.Class<ChunkMeshBuilder>(kNamespace, "ChunkMeshBuilder")
                .TARVO_FIELD(ChunkMeshBuilder, vertices, kPublic)
                .TARVO_FIELD(ChunkMeshBuilder, uvs, kPublic)
                .TARVO_FIELD(ChunkMeshBuilder, normals, kPublic)
                .TARVO_FIELD(ChunkMeshBuilder, vertexCount, kPublic)
                .TARVO_FIELD(ChunkMeshBuilder, materials, kPublic)
                .TARVO_FIELD(ChunkMeshBuilder, triangleLists, kPublic)
                .TARVO_FIELD(ChunkMeshBuilder, subMeshCount, kPublic)
                .TARVO_FIELD(ChunkMeshBuilder, materialArray, kPublic);
            // Since isInitialized, tileSystem and proceduralMesh are not serialized, code that
            // runs after a load cannot count on them until they have been filled again. firstRow,
            // firstColumn, flags and tiles have no such exclusion. TileSystem also registers a
            // field called isInitialized, but as kPublic, so the two flags behave differently
            // across a save and must not be treated alike.
            r.Class<Chunk>(kNamespace, "Chunk")
                .TARVO_FIELD(Chunk, isInitialized, kCache)
                .TARVO_FIELD(Chunk, tileSystem, kCache)
                .TARVO_FIELD(Chunk, proceduralMesh, kCache)
                .TARVO_FIELD(Chunk, firstRow, kPublic)
                .TARVO_FIELD(Chunk, firstColumn, kPublic)
                .TARVO_FIELD(Chunk, flags, kPublic)
                .TARVO_FIELD(Chunk, tiles, kPublic);
            // Enumerators are listed one by one, so a new ScanMode value is not registered here
            // until it gets its own Value line.
            r.Class<ScanMode>(kNamespace, "ScanMode")
                .Value("Count", ScanMode::Count)
                .Value("EraseBroken", ScanMode::EraseBroken)
                .Value("RepairBroken", ScanMode::RepairBroken)
                .Value("RefreshDirty", ScanMode::RefreshDirty);
            // Six fields are kCache: transformCache, scaleCacheStale, scaleCache, bulkEditDepth,
            // isEndingBulkEdit and proceduralSuspendDepth. For the two depths this matters most: a
            // depth saved as 1 would come back as 1, with no matching call left to bring it down
            // to 0. The scale cache and its stale mark have the same flags, so neither is restored
            // without the other. A new field needs the same decision, namely whether its value
            // still means anything after a reload.
            r.Class<TileSystem>(kNamespace, "TileSystem")
                .TARVO_FIELD(TileSystem, version, kPublic)
                .TARVO_FIELD(TileSystem, isInitialized, kPublic)
                .TARVO_FIELD(TileSystem, isBuilt, kPublic)
                .TARVO_FIELD(TileSystem, editorFlag, kPublic)
                .TARVO_FIELD(TileSystem, tileSize, kPublic)
                .TARVO_FIELD(TileSystem, facing, kPublic)
                .TARVO_FIELD(TileSystem, rows, kPublic)
                .TARVO_FIELD(TileSystem, columns, kPublic)
                .TARVO_FIELD(TileSystem, transformCache, kCache)
                .TARVO_FIELD(TileSystem, strippingPreset, kPublic)
                .TARVO_FIELD(TileSystem, strippingOptions, kPublic)
                .TARVO_FIELD(TileSystem, runtimeStrippingPending, kPublic)
                .TARVO_FIELD(TileSystem, updateProceduralAtStart, kPublic)
                .TARVO_FIELD(TileSystem, combineMethod, kPublic)
                .TARVO_FIELD(TileSystem, combineChunkWidth, kPublic)
                .TARVO_FIELD(TileSystem, combineChunkHeight, kPublic)
                .TARVO_FIELD(TileSystem, combineBuildOption, kPublic)
                .TARVO_FIELD(TileSystem, vertexSnapBuildOption, kPublic)
                .TARVO_FIELD(TileSystem, vertexSnapThreshold, kPublic)
                .TARVO_FIELD(TileSystem, buildOptionFlags, kPublic)
                .TARVO_FIELD(TileSystem, hardAngle, kPublic)
                .TARVO_FIELD(TileSystem, packMargin, kPublic)
                .TARVO_FIELD(TileSystem, angleError, kPublic)
                .TARVO_FIELD(TileSystem, areaError, kPublic)
                .TARVO_FIELD(TileSystem, pregenerateProcedural, kPublic)
                .TARVO_FIELD(TileSystem, reducerSettings, kPublic)
                .TARVO_FIELD(TileSystem, lastPaintedObject, kPublic)
                .TARVO_FIELD(TileSystem, editorReferenceA, kPublic)
                .TARVO_FIELD(TileSystem, editorReferenceB, kPublic)
                .TARVO_FIELD(TileSystem, editorRevision, kPublic)
                .TARVO_FIELD(TileSystem, chunkColumns, kPublic)
                .TARVO_FIELD(TileSystem, chunkRows, kPublic)
                .TARVO_FIELD(TileSystem, chunkWidth, kPublic)
                .TARVO_FIELD(TileSystem, chunkHeight, kPublic)
                .TARVO_FIELD(TileSystem, chunks, kPublic)
                .TARVO_FIELD(TileSystem, eraseEmptyChunks, kPublic)
                .TARVO_FIELD(TileSystem, scaleCacheStale, kCache)
                .TARVO_FIELD(TileSystem, scaleCache, kCache)
                .TARVO_FIELD(TileSystem, bulkEditDepth, kCache)
                .TARVO_FIELD(TileSystem, isEndingBulkEdit, kCache)
                .TARVO_FIELD(TileSystem, sortingLayerID, kPublic)
                .TARVO_FIELD(TileSystem, sortingOrder, kPublic)
                .TARVO_FIELD(TileSystem, chunkMeshNormals, kPublic)
                .TARVO_FIELD(TileSystem, dynamicChunkMeshes, kPublic)
                .TARVO_FIELD(TileSystem, proceduralSuspendDepth, kCache)
                .MessageMethods()
                .TARVO_METHOD(TileSystem, get_StrippingOptions)
                .TARVO_METHOD(TileSystem, set_StrippingOptions)
                .TARVO_METHOD(TileSystem, get_StrippingPreset)
                .TARVO_METHOD(TileSystem, set_StrippingPreset)
                .TARVO_METHOD(TileSystem, GetPresetOptions)
                .TARVO_METHOD(TileSystem, ApplyImplications)
                .TARVO_METHOD(TileSystem, GetStrippingOption)
                .TARVO_METHOD(TileSystem, SetStrippingOption)
                .TARVO_METHOD(TileSystem, get_ReducerSettings);
        }

        // The coalescing settings every coalescing brush kind stores, under
        // their older keys too.
        template<class B>
        void RegisterCoalescingFields(ScriptClassBuilder<B>& builder)
        {
            // B can be any type with these six members; it is used for OrientationBrush,
            // AutoJoinBrush and ProxyBrush. Three fields accept an older key: a value stored as
            // coalesce is read into coalescing, coalesceWithRotated into coalescingWithRotated,
            // and coalesceBrushGroup into legacyCoalescingGroup. Dropping a FormerlySerializedAs
            // would leave such data unread. coalescingWithBorder and coalescingGroups are known by
            // their current names only, and coalescingGroupSet is not serialized, so nothing
            // stored ever fills it.
            builder.Field("coalescing", &B::coalescing, kPublic, FormerlySerializedAs{ "coalesce" })
                .Field("coalescingWithRotated", &B::coalescingWithRotated, kPublic, FormerlySerializedAs{ "coalesceWithRotated" })
                .Field("coalescingWithBorder", &B::coalescingWithBorder, kPublic)
                .Field("legacyCoalescingGroup", &B::legacyCoalescingGroup, kPublic, FormerlySerializedAs{ "coalesceBrushGroup" })
                .Field("coalescingGroups", &B::coalescingGroups, kPublic)
                .Field("coalescingGroupSet", &B::coalescingGroupSet, kCache);
        }

        // Puts the shared enums and interfaces before the brushes that use them, then the brush
        // kinds, and finally the plopped object, collider, stripping and factory types. Keep a new
        // interface ahead of the classes that name it with Implements, as the existing entries do.
        void RegisterBrushes(ScriptRegistration& r)
        {
            // The text and the enumerator are separate arguments, so renaming an enumerator in C++
            // leaves the registered name as it was unless the text is edited as well.
            r.Class<CoalesceMode>(kNamespace, "CoalesceMode")
                .Value("None", CoalesceMode::None)
                .Value("Own", CoalesceMode::Own)
                .Value("Other", CoalesceMode::Other)
                .Value("Any", CoalesceMode::Any)
                .Value("Groups", CoalesceMode::Groups)
                .Value("OwnAndGroups", CoalesceMode::OwnAndGroups);
            // Has no members of its own in the registration, but three brush kinds name it with
            // Implements. The fields that go with it are added to each of those brushes by
            // RegisterCoalescingFields.
            r.Class<CoalescingSettings>(kNamespace, "CoalescingSettings");
            r.Class<NeighbourMasks>(kNamespace, "NeighbourMasks");
            r.Class<ITileContext>(kNamespace, "ITileContext");
            r.Class<TileContext>(kNamespace, "TileContext").Implements<ITileContext>();
            r.Class<TileScaleMode>(kNamespace, "TileScaleMode")
                .Value("DontTouch", TileScaleMode::DontTouch)
                .Value("UseCellSize", TileScaleMode::UseCellSize)
                .Value("Custom", TileScaleMode::Custom);
            // Some settings come in two halves, a switch and a value: overrideLayer with layer,
            // overrideTag with tag. Both halves are registered, since a stored value without its
            // switch could not be told from an unused one. The brush chains below do not repeat
            // any of these fields.
            r.Class<Brush>(kNamespace, "Brush")
                .TARVO_FIELD(Brush, category, kPublic)
                .TARVO_FIELD(Brush, showInPalette, kPublic)
                .TARVO_FIELD(Brush, isStatic, kPublic)
                .TARVO_FIELD(Brush, hideFromPreview, kPublic)
                .TARVO_FIELD(Brush, displayOrder, kPublic)
                .TARVO_FIELD(Brush, userSetting, kPublic)
                .TARVO_FIELD(Brush, group, kPublic)
                .TARVO_FIELD(Brush, overrideLayer, kPublic)
                .TARVO_FIELD(Brush, layer, kPublic)
                .TARVO_FIELD(Brush, overrideTag, kPublic)
                .TARVO_FIELD(Brush, tag, kPublic)
                .TARVO_FIELD(Brush, alignToFacing, kPublic)
                .TARVO_FIELD(Brush, overrideTransforms, kPublic)
                .TARVO_FIELD(Brush, scaleMode, kPublic)
                .TARVO_FIELD(Brush, applyPrefabTransform, kPublic)
                .TARVO_FIELD(Brush, customScale, kPublic)
                .TARVO_FIELD(Brush, tileFlags, kPublic)
                .TARVO_FIELD(Brush, userFlagLabels, kPublic);
            // Lists the getters only. ProxyBrush registers set_SourceMaterials and
            // set_TargetMaterials on itself, while OrientationBrush registers no such setters.
            r.Class<MaterialMappings>(kNamespace, "MaterialMappings")
                .TARVO_METHOD(MaterialMappings, get_SourceMaterials)
                .TARVO_METHOD(MaterialMappings, get_TargetMaterials);
            // The tileset is registered both as a field and through get_Tileset and set_Tileset.
            // Writing the field directly bypasses the setter, so anything added to set_Tileset
            // will not run for values that arrive that way, for example from deserialization.
            r.Class<TilesetBrush>(kNamespace, "TilesetBrush")
                .TARVO_FIELD(TilesetBrush, tileset, kPublic)
                .TARVO_FIELD(TilesetBrush, tileIndex, kPublic)
                .TARVO_FIELD(TilesetBrush, proceduralMode, kPublic)
                .TARVO_FIELD(TilesetBrush, addCollider, kPublic)
                .TARVO_FIELD(TilesetBrush, colliderKind, kPublic)
                .TARVO_FIELD(TilesetBrush, attachPrefab, kPublic)
                .TARVO_FIELD(TilesetBrush, applyPaintedRotation, kPublic)
                .TARVO_FIELD(TilesetBrush, alwaysAddContainer, kPublic)
                .TARVO_METHOD(TilesetBrush, get_Tileset)
                .TARVO_METHOD(TilesetBrush, set_Tileset);
            // Data stored under the older key variations is read into variationObjects, which is
            // why that line calls Field with a fourth argument. The weights are a separate field,
            // so a change to how variations are inserted, removed or copied has to consider both,
            // or a weight could end up beside the wrong variation.
            r.Class<TileOrientation>(kNamespace, "TileOrientation")
                .Serializable()
                .TARVO_FIELD(TileOrientation, mask, kPublic)
                .TARVO_FIELD(TileOrientation, rotational, kPublic)
                .TARVO_FIELD(TileOrientation, rotationOffset, kPublic)
                .Field("variationObjects", &TileOrientation::variationObjects, kPublic, FormerlySerializedAs{ "variations" })
                .TARVO_FIELD(TileOrientation, weights, kPublic)
                .TARVO_METHOD(TileOrientation, get_VariationCount)
                .TARVO_METHOD(TileOrientation, GetVariation)
                .TARVO_METHOD(TileOrientation, SetVariation)
                .TARVO_METHOD(TileOrientation, IndexOfVariation)
                .TARVO_METHOD(TileOrientation, AddVariation)
                .TARVO_METHOD(TileOrientation, InsertVariation)
                .TARVO_METHOD(TileOrientation, RemoveVariationAt)
                .TARVO_METHOD(TileOrientation, ClearVariations)
                .TARVO_METHOD(TileOrientation, GetWeight)
                .TARVO_METHOD(TileOrientation, SetWeight)
                .TARVO_METHOD(TileOrientation, PickWeightedVariation)
                .TARVO_METHOD(TileOrientation, CopyVariationsFrom)
                .TARVO_METHOD(TileOrientation, GetGroupMasks);
            r.Class<OrientationFallback>(kNamespace, "OrientationFallback")
                .Value("BestMatch", OrientationFallback::BestMatch)
                .Value("SidesMatch", OrientationFallback::SidesMatch)
                .Value("DefaultOnly", OrientationFallback::DefaultOnly);
            r.Class<CustomTilePreview>(kNamespace, "CustomTilePreview").TARVO_METHOD(CustomTilePreview, DrawTilePreview);
            // The chain ends in a named builder because RegisterCoalescingFields returns nothing
            // and so cannot stand inside a chain. defaultOrientation and lookup are kCache, while
            // defaultOrientationMask and orientations are not, so after a load only the mask and
            // the orientations come from stored data. The class also implements
            // ISerializationCallbackReceiver, whose callbacks run around serialization and give
            // such a class a place to refresh unsaved state.
            ScriptClassBuilder<OrientationBrush> orientation = r.Class<OrientationBrush>(kNamespace, "OrientationBrush")
                .Implements<CoalescingSettings>()
                .Implements<MaterialMappings>()
                .Implements<TarvoEngine::ISerializationCallbackReceiver>()
                .TARVO_FIELD(OrientationBrush, defaultOrientationMask, kPublic)
                .TARVO_FIELD(OrientationBrush, defaultOrientation, kCache)
                .TARVO_FIELD(OrientationBrush, fallbackMode, kPublic)
                .TARVO_FIELD(OrientationBrush, keepOwnFlags, kPublic)
                .TARVO_FIELD(OrientationBrush, orientations, kPublic)
                .TARVO_FIELD(OrientationBrush, lookup, kCache)
                .TARVO_FIELD(OrientationBrush, materialSources, kPublic)
                .TARVO_FIELD(OrientationBrush, materialTargets, kPublic);
            // Works on the same builder by reference, so the six shared fields land on
            // OrientationBrush between its own fields and its methods.
            RegisterCoalescingFields(orientation);
            orientation.TARVO_METHOD(OrientationBrush, FindOrientation)
                .TARVO_METHOD(OrientationBrush, FindBestMask)
                .TARVO_METHOD(OrientationBrush, FindClosestOrientation)
                .TARVO_METHOD(OrientationBrush, AddOrientation)
                .TARVO_METHOD(OrientationBrush, RemoveOrientation)
                .TARVO_METHOD(OrientationBrush, SyncRotatedVariations)
                .TARVO_METHOD(OrientationBrush, GetNthMaterial);
            // The only brush kind here whose chain calls MessageMethods, as ChunkMesh and
            // TileSystem do. Unlike OrientationBrush and ProxyBrush, it does not implement
            // MaterialMappings and has no material fields.
            ScriptClassBuilder<AutoJoinBrush> autoJoin = r.Class<AutoJoinBrush>(kNamespace, "AutoJoinBrush")
                .Implements<CoalescingSettings>()
                .Implements<TarvoEngine::ISerializationCallbackReceiver>()
                .MessageMethods()
                .TARVO_FIELD(AutoJoinBrush, joinTileset, kPublic);
            // Splits the chain in two, so the fields are registered in the order joinTileset, the
            // six shared ones, innerTilesSolid and innerTilesCollider.
            RegisterCoalescingFields(autoJoin);
            autoJoin.TARVO_FIELD(AutoJoinBrush, innerTilesSolid, kPublic)
                .TARVO_FIELD(AutoJoinBrush, innerTilesCollider, kPublic)
                .TARVO_METHOD(AutoJoinBrush, get_JoinTileset)
                .TARVO_METHOD(AutoJoinBrush, set_JoinTileset);
            // Registers coalescing and material fields beside target, so these values are stored
            // with the proxy itself and not only with the brush it points to. When a shared
            // setting is added to RegisterCoalescingFields, CopyCoalescingFromTarget has to be
            // checked as well, or the copy could leave it out.
            ScriptClassBuilder<ProxyBrush> proxy = r.Class<ProxyBrush>(kNamespace, "ProxyBrush")
                .Implements<CoalescingSettings>()
                .Implements<MaterialMappings>()
                .Implements<TarvoEngine::ISerializationCallbackReceiver>()
                .TARVO_FIELD(ProxyBrush, target, kPublic)
                .TARVO_FIELD(ProxyBrush, overrideFlags, kPublic)
                .TARVO_FIELD(ProxyBrush, materialSources, kPublic)
                .TARVO_FIELD(ProxyBrush, materialTargets, kPublic);
            RegisterCoalescingFields(proxy);
            // These are the same two flags that kCache combines, so loopReported is private and
            // its value is not carried over from stored data.
            proxy.TARVO_FIELD(ProxyBrush, loopReported, kFieldPrivate | kFieldNotSerialized)
                .TARVO_METHOD(ProxyBrush, get_Target)
                .TARVO_METHOD(ProxyBrush, set_Target)
                .TARVO_METHOD(ProxyBrush, RevertToTarget)
                .TARVO_METHOD(ProxyBrush, CopyCoalescingFromTarget)
                .TARVO_METHOD(ProxyBrush, set_SourceMaterials)
                .TARVO_METHOD(ProxyBrush, set_TargetMaterials);
            // addCollider and colliderKind also exist on TilesetBrush under the same names, but
            // each class registers its own pair. A rename or a change of flags in one has to be
            // repeated in the other to keep them alike.
            r.Class<EmptyObjectBrush>(kNamespace, "EmptyObjectBrush")
                .TARVO_FIELD(EmptyObjectBrush, addCollider, kPublic)
                .TARVO_FIELD(EmptyObjectBrush, colliderKind, kPublic)
                .TARVO_FIELD(EmptyObjectBrush, alwaysCreate, kPublic);
            // packedState is registered as one plain field with no not-serialized mark, so the way
            // values are packed into it is part of the stored data. If the packing changed,
            // objects saved earlier would be read differently.
            r.Class<PloppedObject>(kNamespace, "PloppedObject")
                .TARVO_FIELD(PloppedObject, owner, kPublic)
                .TARVO_FIELD(PloppedObject, plopPoint, kPublic)
                .TARVO_FIELD(PloppedObject, brush, kPublic)
                .TARVO_FIELD(PloppedObject, packedState, kPublic)
                .TARVO_METHOD(PloppedObject, GetOffsetFromPlopPoint)
                .TARVO_METHOD(PloppedObject, ToTileData);
            // The two bounds are private but not excluded from serialization, so kCache would be
            // the wrong flag set for them. Other code works with a box through the listed methods.
            r.Class<ColliderBox>(kNamespace, "ColliderBox")
                .TARVO_FIELD(ColliderBox, min, kFieldPrivate)
                .TARVO_FIELD(ColliderBox, max, kFieldPrivate)
                .TARVO_METHOD(ColliderBox, GetCorner)
                .TARVO_METHOD(ColliderBox, PointsCoincide)
                .TARVO_METHOD(ColliderBox, TryMerge)
                .TARVO_METHOD(ColliderBox, get_Epsilon)
                .TARVO_METHOD(ColliderBox, set_Epsilon);
            // Each of the five settings is listed once as a field and again as a get and set pair.
            // A sixth setting therefore takes three entries here, and CopyFrom has to copy it too,
            // or a copied settings object would lose it.
            r.Class<ColliderReductionSettings>(kNamespace, "ColliderReductionSettings")
                .Serializable()
                .TARVO_FIELD(ColliderReductionSettings, enabled, kPublic)
                .TARVO_FIELD(ColliderReductionSettings, tolerance, kPublic)
                .TARVO_FIELD(ColliderReductionSettings, compareFlags, kPublic)
                .TARVO_FIELD(ColliderReductionSettings, solidTileColliders, kPublic)
                .TARVO_FIELD(ColliderReductionSettings, solidColliderKind, kPublic)
                .TARVO_METHOD(ColliderReductionSettings, get_Enabled)
                .TARVO_METHOD(ColliderReductionSettings, set_Enabled)
                .TARVO_METHOD(ColliderReductionSettings, get_Tolerance)
                .TARVO_METHOD(ColliderReductionSettings, set_Tolerance)
                .TARVO_METHOD(ColliderReductionSettings, get_CompareFlags)
                .TARVO_METHOD(ColliderReductionSettings, set_CompareFlags)
                .TARVO_METHOD(ColliderReductionSettings, get_SolidTileColliders)
                .TARVO_METHOD(ColliderReductionSettings, set_SolidTileColliders)
                .TARVO_METHOD(ColliderReductionSettings, get_SolidColliderKind)
                .TARVO_METHOD(ColliderReductionSettings, set_SolidColliderKind)
                .TARVO_METHOD(ColliderReductionSettings, CopyFrom);
            // Registered by name only, without fields, although the reduction next to it has
            // ReduceColliders listed as a method.
            r.Class<ColliderRecord>(kNamespace, "ColliderRecord");
            r.Class<ColliderReduction>(kNamespace, "ColliderReduction")
                .TARVO_METHOD(ColliderReduction, ReduceColliders);
            r.Class<TileSystemStripping>(kNamespace, "TileSystemStripping")
                .TARVO_METHOD(TileSystemStripping, ApplyStripping)
                .TARVO_METHOD(TileSystemStripping, StripTileData);
            r.Class<TileObjectFactoryArgs>(kNamespace, "TileObjectFactoryArgs")
                .TARVO_FIELD(TileObjectFactoryArgs, tileSystem, kPublic)
                .TARVO_FIELD(TileObjectFactoryArgs, tile, kPublic);
            // Create and Destroy are listed together, so a factory that changes how objects are
            // obtained also has a place to change how they are given up.
            r.Class<TileObjectFactory>(kNamespace, "TileObjectFactory")
                .Method<&TileObjectFactory::Create>("Create")
                .Method<&TileObjectFactory::Destroy>("Destroy");
            r.Class<TileObjectFactories>(kNamespace, "TileObjectFactories");
        }
    }
}

// Stands outside TileMapKit, so it needs the namespace prefix to reach the helpers. They sit in an
// unnamed namespace inside TileMapKit, whose names can be found through the enclosing namespace,
// but only within this translation unit. That makes this function the way in for other code.
int32_t RegisterTileMapKitClasses()
{
    // One object serves all five calls and is bound to the same kGameImage that the types' own
    // macro lines name. Giving each helper its own object would split the error count.
    ScriptRegistration r(KitTexts::kGameImage);
    // The five steps run in turn with no test of the count in between, so an error in an early
    // group does not keep the later groups from being registered.
    TileMapKit::RegisterTileData(r);
    TileMapKit::RegisterUtilities(r);
    TileMapKit::RegisterTilesets(r);
    TileMapKit::RegisterTileSystem(r);
    TileMapKit::RegisterBrushes(r);
    // Read after the last helper, because they all share r and an earlier reading would leave out
    // the groups still to come. The number tells the caller how many errors there were, not which
    // helper met them.
    return r.GetErrorCount();
}
