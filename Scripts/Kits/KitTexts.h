#pragma once
// The fixed texts of the kits' script code (object names, formats, messages,
// progress titles), in one place so that what one class writes another can
// recognise.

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

    // The camera kit.
    constexpr const char* kInvalidPixelsPerUnit = "Pixels per unit must be greater than zero.";
    constexpr const char* kPlayModeRequired = "This can only be done in play mode.";
    constexpr const char* kDuplicatePositionConstraint = "More than one position constraint is enabled on this object; the first one is used.";
    constexpr const char* kDuplicateZoomConstraint = "More than one zoom constraint is enabled on this object; the first one is used.";
    constexpr const char* kNoPixelCameraToSnapTo = "No active pixel camera to snap to.";
    constexpr const char* kSpriteParameter = "sprite";
    // A motion value's text form: x, y, zoom.
    constexpr const char* kMotionValueFormat = "({0}, {1}, {2})";
}
