#pragma once
// Small text and layout routines of the OpenGL ES program: cutting a
// combined GLSL source into its per-stage blocks, recognising array uniform
// names, and laying out a program's uniform value cache.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"

class GpuProgramParameters;

// The bodies of every "#ifdef <keyword>" block (the pattern followed by
// white space) up to its matching "#endif", nested "#if" blocks included.
// remainder (may be null) gets the text outside the blocks, each "#endif"
// and the character after it dropped.
core::string ExtractIfdefBlocks(const core::string& source, const char* keyword, core::string* remainder);

// endsWithIndex: the name has 4 or more characters and ends with "[0]". The
// answer: that, or an array size above 1.
bool IsArrayUniformName(const char* name, size_t length, int32_t arraySize, bool* endsWithIndex);

// A program's last uploaded uniform values, word by word.
struct UniformValueCache
{
    // Word offset of each value parameter: the loose list's, then each
    // constant buffer's in order.
    dynamic_array<int32_t> offsets;
    // Filled with a quiet NaN, which never compares equal, so every value's
    // first upload happens.
    dynamic_array<uint32_t> values;
};

void BuildUniformValueCache(UniformValueCache& cache, const GpuProgramParameters& parameters);
