#pragma once
// The fixed texts of the game's script code (object names, log formats), in
// one place so that what one class writes another can recognise.

namespace GameTexts
{
    // The namespace of the game's own classes; they share the kits' image.
    constexpr const char* kGameNamespace = "TarvoGame";

    // The path tester looks for the level's tile map under this name and
    // logs the cell it stands on and the cell it was sent to.
    constexpr const char* kTileMapObjectName = "TileMap";
    constexpr const char* kTesterFromFormat = "Path from {0}";
    constexpr const char* kTesterToFormat = "Path to {0}";
}
