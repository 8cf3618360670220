#pragma once
// The asset cache's folder tree under the user's Library folder: the root
// "TarvoCache", one folder per cache ("Shared" by default), one per entry,
// and "Temp" for downloads in progress.
#include "Runtime/Core/Strings/CoreString.h"

// Empty when the Library folder is unknown.
core::string GetCachingRootPath();
// The root joined with the relative path (the root itself for an empty one
// without create). With create, missing folders are made with their
// parents; empty when that fails.
core::string GetCachingPath(const core::string& relativePath, bool create);
// A new, uniquely named folder under root/"Temp"; empty (with an error) when
// "Temp" cannot be obtained.
core::string CreateCachingTempFolder();
// Moves a finished folder into place, keeping the destination's previous
// state until the move succeeded. Refuses an existing destination.
bool MoveCacheFolder(const core::string& source, const core::string& destination);
// Deletes every folder under root/"Temp" except those whose "__lock" another
// user holds.
void CleanCachingTempFolder();
