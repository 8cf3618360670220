#pragma once
// A new, uniquely named directory for temporary cache data.
#include "Runtime/Core/Strings/CoreString.h"

// Tries up to attempts times to create basePath followed by a new random
// identifier (32 hexadecimal characters; plain concatenation, so the base
// ends with its separator). Each failed attempt logs a warning. Returns the
// created directory's path, or an empty string.
core::string CreateTemporaryCacheDirectory(const core::string& basePath, int attempts);
