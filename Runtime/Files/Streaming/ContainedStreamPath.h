#pragma once
// Whether a path read from a data file stays under the file systems' roots:
// not absolute, no ".." component. Streamed textures and sound data refuse
// any other before opening it.
#include "Runtime/Core/Strings/CoreString.h"

bool IsContainedStreamPath(const core::string& path);
