#pragma once
// The fixed texts and constant tables of the kits' script code (object
// names, formats, messages, progress titles, the quad and size-class
// tables), in one place so that what one class writes another can
// recognise.
#include <cstdint>

namespace KitTexts
{
    // The image the kits and the game register into.
    constexpr const char* kGameImage = "TarvoGame.dll";

    // TileIndex's text form: row, then column.
    constexpr const char* kTileIndexFormat = "({0}, {1})";

    // The version a tile system records when it is initialised.
    constexpr const char* kTileSystemVersion = "1.0";
    // A chunk's game object: prefix, chunk row, separator, chunk column.
    constexpr const char* kChunkNamePrefix = "Chunk ";
    constexpr const char* kChunkNameSeparator = " x ";
    // The default tag of a brush's objects: the tag manager's name of tag 0.
    constexpr const char* kDefaultTag = "Untagged";

    constexpr const char* kCellOutOfRange = "The cell is outside the tile system.";
    constexpr const char* kUnbalancedBulkEdit = "EndBulkEdit was called more often than BeginBulkEdit.";
    constexpr const char* kScanInsideBulkEdit = "Cannot scan for broken tiles while a bulk edit is open.";
    constexpr const char* kChunkWithoutTileSystem = "The chunk has no tile system.";
    constexpr const char* kRefreshProgressTitle = "Refreshing tiles";
    constexpr const char* kResizeProgressTitle = "Resizing tile system";
    constexpr const char* kResizeEraseProgress = "Erasing tiles outside the new size";
    constexpr const char* kResizeMoveProgress = "Moving tiles";

    constexpr const char* kUserFlagOutOfRange = "User flags are numbered from 1 to 16.";
    constexpr const char* kUserFlagLabelSeparator = ";";
    constexpr const char* kMaskOutOfRange = "An orientation mask has eight bits: 0 to 255.";

    // The timing log: the start line, a section ("name: 12 ms"), a section
    // over items ("name: 12 ms, 0.5 ms each"), the total and the indentation
    // of inner sections' lines.
    constexpr const char* kTimingStart = "Timing started";
    constexpr const char* kTimingSection = "{0}: {1} ms";
    constexpr const char* kTimingSectionPerItem = "{0}: {1} ms, {2} ms each";
    constexpr const char* kTimingTotal = "Total: {0} ms";
    constexpr const char* kTimingIndent = "    ";
    constexpr const char* kTimingLineBreak = "\n";
    constexpr const char* kTimingNoSection = "No timing section is open.";

    // Tilesets: the display text's category, separator and type, and the
    // refusals of SetAtlas and SetMetricsFrom.
    constexpr const char* kTilesetCategory = "Tile map";
    constexpr const char* kDisplaySeparator = "/";
    constexpr const char* kTilesetTypeText = "Tileset";
    constexpr const char* kTilesetAtlasFixed = "The tileset's atlas layout is fixed: its atlas cannot be replaced.";
    constexpr const char* kTilesetMetricsFromItself = "A tileset cannot copy the metrics from itself.";
    constexpr const char* kMissingArgument = "Value cannot be null.";
    constexpr const char* kTileIndexNegative = "A tile index cannot be negative.";
    // The tile quad's two triangles over its four corners (top-right,
    // bottom-right, bottom-left, top-left), winding clockwise seen from +Z,
    // the side from which the tile's texture is upright.
    constexpr int32_t kTileQuadTriangles[6] = { 0, 3, 2, 2, 1, 0 };

    // Chunk meshes: the mesh object's and the mesh's names, and the error
    // when one chunk holds more than the shared builder takes.
    constexpr const char* kChunkMeshObjectName = "Procedural Mesh";
    constexpr const char* kChunkMeshName = "Chunk Mesh";
    constexpr const char* kChunkMeshTooLarge = "The tile system '{0}' has a chunk with more procedural tiles than one mesh can hold; its mesh was left as it was.";
    // The pooled triangle arrays' sixteen size classes, in triangles (each
    // times 3 gives the index count); increasing.
    constexpr int32_t kChunkMeshSizeClasses[16] = { 2, 8, 32, 72, 128, 200, 288, 512, 800, 1152, 2048, 3200, 4608, 8192, 12800, 20000 };

    // Tileset brushes: the tile object's name and the kind's display text.
    constexpr const char* kTileObjectName = "Tile";
    constexpr const char* kTilesetBrushText = "Tileset Brush";
    // Auto-join tilesets and brushes: the kinds' display texts.
    constexpr const char* kAutoJoinTilesetText = "Auto-Join Tileset";
    constexpr const char* kAutoJoinBrushText = "Auto-Join Brush";
    // Orientation brushes: the kind's display text, the warnings when a
    // painted mask has no orientation or no variations ({0} the brush's
    // name, {1} the mask as text) and the refusals of orientation edits.
    constexpr const char* kOrientationBrushText = "Orientation Brush";
    constexpr const char* kOrientationMissing = "The orientation brush '{0}' has no orientation for the mask {1}.";
    constexpr const char* kOrientationWithoutVariations = "The orientation of the brush '{0}' for the mask {1} has no variations.";
    constexpr const char* kOrientationExists = "The brush already has an orientation for this mask or one of its rotations.";
    constexpr const char* kOrientationToSyncMissing = "The brush has no orientation for this mask.";
    // Proxy and empty-object brushes: the kinds' display texts, the refusal
    // of a target whose proxy chain leads back, and the error of such a
    // chain loaded from data ({0} the proxy's name).
    constexpr const char* kProxyBrushText = "Proxy Brush";
    constexpr const char* kEmptyObjectBrushText = "Empty Object Brush";
    constexpr const char* kProxyTargetLoops = "A proxy brush cannot stand for a brush whose targets lead back to it.";
    constexpr const char* kProxyChainLoops = "The targets of the proxy brush '{0}' lead back to it; it paints as a brush without target.";
    // Collider boxes: a corner index outside 0-7.
    constexpr const char* kColliderCornerOutOfRange = "A box has eight corners, numbered 0 to 7.";
    // Collider reduction: the merged objects' name, a row whose box does
    // not join the rectangle above, a merged collider of an unknown kind
    // ({0} the kind).
    constexpr const char* kMergedColliderName = "Merged Collider";
    constexpr const char* kColliderRowNotMerged = "A row of tile colliders did not join the box above it; the rectangle ends there.";
    constexpr const char* kColliderKindUnknown = "Collider kind {0} is neither a 2D nor a 3D box; the tile colliders were kept.";
    // Stripping: an option or the custom word set while a preset other
    // than the custom one is chosen.
    constexpr const char* kStrippingNotCustom = "Stripping options can only be changed with the custom stripping preset.";
    // Painting tools: a flood fill from a tile without brush, and a flood
    // fill output that already holds cells.
    constexpr const char* kFloodFillStartWithoutBrush = "The flood fill's start tile has no brush; nothing was filled.";
    constexpr const char* kFloodFillOutputNotEmpty = "The flood fill's output list must be empty.";

    // Previews: the quad mesh's name, the two preview shaders, the fallback
    // and the messages when a preview shader is missing.
    constexpr const char* kPreviewQuadName = "Preview Quad";
    // The preview quad's triangles over bottom-left, top-left, top-right and
    // bottom-right: clockwise seen from -Z, as the chunk quads.
    constexpr int32_t kPreviewQuadTriangles[6] = { 0, 1, 2, 2, 3, 0 };
    constexpr const char* kPreviewPrimaryShader = "Hidden/Tile Preview";
    constexpr const char* kPreviewSecondaryShader = "Hidden/Tile Preview Overlay";
    constexpr const char* kPreviewFallbackShader = "Unlit/Transparent";
    constexpr const char* kPreviewPrimaryShaderMissing = "The tile preview shader is missing; previews use a fallback shader.";
    constexpr const char* kPreviewSecondaryShaderMissing = "The tile preview overlay shader is missing; previews use a fallback shader.";

    // The camera kit.
    constexpr const char* kInvalidPixelsPerUnit = "Pixels per unit must be greater than zero.";
    constexpr const char* kPlayModeRequired = "This can only be done in play mode.";
    constexpr const char* kDuplicatePositionConstraint = "More than one position constraint is enabled on this object; the first one is used.";
    constexpr const char* kDuplicateZoomConstraint = "More than one zoom constraint is enabled on this object; the first one is used.";
    constexpr const char* kNoPixelCameraToSnapTo = "No active pixel camera to snap to.";
    constexpr const char* kSpriteParameter = "sprite";
    // A motion value's text form: x, y, zoom.
    constexpr const char* kMotionValueFormat = "({0}, {1}, {2})";
    // Motion states and their collection: parameter names and refusals.
    constexpr const char* kOwnerParameter = "owner";
    constexpr const char* kSourceParameter = "source";
    constexpr const char* kComponentParameter = "component";
    constexpr const char* kStateParameter = "state";
    constexpr const char* kIndexParameter = "index";
    constexpr const char* kListParameter = "list";
    constexpr const char* kStateWithoutOwnerOrSource = "The motion state has no live owner or no source.";
    constexpr const char* kStateIndexOutOfRange = "The index is outside the motion states.";
    constexpr const char* kDuplicateMotionState = "The component already has a motion state in this collection.";
    constexpr const char* kMotionStatesReadOnly = "The motion state collection is read-only.";
    constexpr const char* kAdditiveWhileFrozen = "A motion state cannot change Additive while its component updates it.";
    constexpr const char* kNoTargets = "The list of targets is empty.";
    // The smallest zoom a camera or a zoom range takes.
    constexpr float kMinimumZoom = 0.0001f;
    // The pixel camera overlay: its material in the resources, that
    // material's shader, the shader keyword its mode switches, the shader's two density properties (art
    // pixels per world unit, art pixels per camera pixel; both per cell)
    // and its errors.
    constexpr const char* kOverlayMaterialPath = "Camera2D/PixelCameraOverlay";
    constexpr const char* kOverlayShaderName = "Hidden/Pixel Camera Overlay";
    constexpr const char* kOverlayKeyword = "PIXEL_OVERLAY_GRID";
    constexpr const char* kOverlayDensityProperty = "_Density";
    constexpr const char* kOverlayScreenDensityProperty = "_ScreenDensity";
    constexpr const char* kOverlayMissingCamera = "The pixel camera overlay needs a Camera and a PixelCamera on its game object.";
    constexpr const char* kOverlayMissingMaterial = "The pixel camera overlay's material is missing from the resources.";
    // The input kit's refusals.
    constexpr const char* kDeviceControlFedByDevice = "A device's control or stick is fed by its device, not by Update.";
    constexpr const char* kActionOfAnotherSet = "The actions of a two-axis action must belong to its own action set.";
    constexpr const char* kActionSetDestroyed = "The action set has been destroyed.";
    constexpr const char* kNameParameter = "name";
    constexpr const char* kLeftParameter = "left";
    constexpr const char* kRightParameter = "right";
    constexpr const char* kUpParameter = "up";
    constexpr const char* kDownParameter = "down";
}
