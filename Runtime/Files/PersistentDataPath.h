#pragma once
// The application's own folders for persistent and cached data.
#include "Runtime/Core/Strings/CoreString.h"

// The user's documents folder, created with all missing parents when absent;
// empty when the host gives none or it cannot be created.
core::string GetPersistentDataPath();
// The user's caches folder, by the same rule.
core::string GetTemporaryCachePath();
// The name of the asset cache's folder shared between applications: "Shared".
core::string GetSharedCacheFolderName();
