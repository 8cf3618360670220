#pragma once
// Pure path texts: no file-system access. Paths use "/" as separator.
#include <vector>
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
// The text after the last "." that follows the last "/"; empty when none.
core::string GetPathExtension(const core::string& path);
// The path cut at the last "." that follows the last "/"; else unchanged.
core::string StripPathExtension(const core::string& path);
// The text after the first "/"; empty when there is none.
core::string StripFirstPathNameComponent(const core::string& path);
// Drops the first character of a path longer than one character that starts
// with "/" but not "//"; any other path is returned unchanged.
core::string StripLeadingSlash(const core::string& path);
// Turns every "\" of the NUL-terminated text into "/", in place.
void ConvertSeparatorsToForwardSlashes(char* path);
// With mustStartWith: past the prefix when the path starts with it; without:
// past the prefix's first occurrence anywhere in the path. A matched prefix
// is followed past the "/" characters after it; without a match the result
// is the path itself.
const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool mustStartWith);
// JoinPath(newRoot, path without its first len(oldRoot) characters), all
// three with "\" turned into "/". The cut characters are not compared with
// oldRoot.
core::string ReplacePathRoot(const core::string& path, const core::string& oldRoot, const core::string& newRoot);
// The non-empty pieces of text[0, length) between separators.
std::vector<core::string> SplitAtCharacter(const char* text, size_t length, char separator);
