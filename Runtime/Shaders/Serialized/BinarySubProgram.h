#pragma once
// Reading one binary sub-program entry of a shader's unpacked program data.
// Every number is a 32-bit little-endian word, every string a word length
// and its bytes padded to a multiple of 4. In order: the magic, the GPU
// program type, four words nobody reads, the keyword names, the program
// code (padded), the source map, the channel pairs, the constant-buffer
// groups (the first holds the loose uniforms) and the binding groups.
// Nothing is read past the entry's end.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

struct SerializedSubProgram;

enum : uint32_t { kBinarySubProgramMagic = 0x0C044F32u };

// The entry's GPU program type; 0 when it is shorter than 8 bytes or its
// magic is wrong.
int32_t ReadBinarySubProgramGpuType(const uint8_t* begin, const uint8_t* end);

// A new record (label kMemShader, freed by the caller with DeleteWithLabel)
// filled from the entry; null when the entry is malformed.
SerializedSubProgram* ReadBinarySubProgram(const uint8_t* begin, const uint8_t* end);

// One string at cursor, which moves past its padding. False when fewer than
// 4 bytes remain (cursor unchanged) or when the padded length does not fit
// in what follows the length word (cursor just past the length word).
bool ReadBinaryEntryString(const uint8_t*& cursor, const uint8_t* end, core::string& text);
