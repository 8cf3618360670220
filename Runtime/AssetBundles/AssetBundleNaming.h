#pragma once
// Where a bundle archive's files appear under "archive:/", and the path
// rules of bundle and scene lookups.
#include "Runtime/Core/Strings/CoreString.h"

// "CustomAssetBundle…" and "CAB…" give the path and "/"; "BuildPlayer…"
// gives its last component without extension and "/"; anything else "".
core::string GetArchiveMountPrefix(const core::string& firstEntryPath);
// "archive:/" followed by the mount prefix.
core::string GetArchiveMountPoint(const core::string& firstEntryPath);
// The prefix starts the path ignoring ASCII case and ends at a path boundary.
bool StartsWithPathNoCase(const core::string& path, const core::string& prefix);
// The scene name of a path: its last component without extension.
core::string GetSceneNameFromPath(const core::string& path);
// Deletes a bundle's temporary archive folder with its contents. Only
// folders of the memory file system are deleted: any other path is refused
// with an error.
bool DeleteMemoryArchiveFolder(const core::string& path);
