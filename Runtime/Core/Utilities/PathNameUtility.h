#pragma once
// Pure path texts: no file-system access. Paths use "/" as separator.
#include "Runtime/Core/Strings/CoreString.h"

// a and b with exactly one "/" at the seam; an empty part gives the other.
core::string JoinPath(const core::string& a, const core::string& b);
// The text after the last "/"; the whole path when there is none.
core::string GetLastPathComponent(const core::string& path);
// The parent: trailing "/" ignored, the text before the last component with
// its own trailing "/" removed, "/" when only the root is left, empty when
// the path has no "/".
core::string DeleteLastPathNameComponent(const core::string& path);
// path + "." + extension; the path alone for an empty extension.
core::string AddPathExtension(const core::string& path, const core::string& extension);
