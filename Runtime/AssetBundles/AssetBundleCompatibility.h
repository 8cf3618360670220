#pragma once
// Whether a bundle's serialized file was built for this runtime: a file
// with type trees always is; otherwise every stored type hash must equal the
// build settings' hash of its class (or, for script types, of its script).
#include "Runtime/Core/Strings/CoreString.h"

class SerializedFile;

// Empty when the file passes; else the failure text for the display name.
core::string CheckSerializedFileCompatibility(const SerializedFile& file, const char* displayName);
