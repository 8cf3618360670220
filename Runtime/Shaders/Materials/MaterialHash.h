#pragma once
// The checksum by which users of a material notice that it changed: a CRC-32
// over the shader's instance ID, the keyword set and the saved properties,
// values hashed as their in-memory bytes.
#include <cstdint>

struct ShaderKeywordSet;
class TarvoPropertySheet;

// In order: the shader ID (4 bytes); the keywords (32); per texture entry in
// map order its id, scale, offset and texture ID (24); per float its id and
// value (8); per colour its id and four floats (20).
uint32_t ComputeMaterialHash(int32_t shaderInstanceID, const ShaderKeywordSet& keywords, const TarvoPropertySheet& saved);
