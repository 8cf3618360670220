#pragma once
// Render textures a command record names: by instance id, by built-in
// target type (the table refilled at each execution) or by the property
// name of a temporary the buffer obtained.
#include <cstdint>

class RenderTexture;
class RenderingCommandBuffer;

struct RenderTargetRef
{
    int32_t textureID;
    int32_t builtinType;
    int32_t nameID;
};

// The camera being rendered gives every built-in target; without one all
// are null.
void FillCommandBufferBuiltinTargets(RenderingCommandBuffer& buffer);

// Resolves `target` for the record operation `op` (named in the warnings).
// `texture` comes in as the instance id's texture and is replaced by what a
// built-in type or a temporary name gives. False, with a warning logged once,
// for a missing built-in target (type 2, the back buffer, may be empty) or a
// missing temporary.
bool ResolveCommandBufferTarget(RenderingCommandBuffer& buffer, const RenderTargetRef& target, const char* op,
                                RenderTexture*& texture);

// The first temporary of that name in the buffer's active list; null, with an
// error, outside execution.
RenderTexture* FindCommandBufferTempRT(const RenderingCommandBuffer& buffer, int32_t nameID);
