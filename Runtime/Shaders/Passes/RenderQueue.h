#pragma once
// Render queues named by "QUEUE" tags: a queue name (BACKGROUND 1000,
// GEOMETRY 2000, ALPHATEST 2450, TRANSPARENT 3000, OVERLAY 4000), optionally
// followed by a signed offset.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Passes/ShaderTagMap.h"

class Shader;

enum { kGeometryRenderQueue = 2000 };

// A copy with a-z turned into A-Z, every other byte kept.
core::string ToUpperAscii(const core::string& text);

// Case-insensitive. After the name, strtol's base-10 rules read the offset
// (leading blanks and a sign accepted, anything after the number ignored); a
// name followed by no number tries the next name. False when nothing
// matches, or when the sum leaves the int32 range.
bool ParseRenderQueue(const core::string& text, int32_t& value);

namespace Varnith
{
// Parses the "QUEUE" tag of tags into queue, which keeps its value when
// there is none or it does not parse (that is logged for the shader).
void ReadQueueTag(const ShaderTagMap& tags, const Shader* shader, int32_t& queue);
}
