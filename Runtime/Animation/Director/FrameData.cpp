/*
 * Reduces the native frame data to what script messages receive, folding the evaluation type and
 * the caller's time jump into flag bits: an immediate evaluation after a jump gives 0x1 | 0x2 = 3.
 */
#include "Runtime/Animation/Director/FrameData.h"

ScriptFrameData MakeScriptFrameData(const FrameData& data, bool timeJumped)
{
    uint32_t flags = 0;
    if (data.evaluationType == kEvaluateImmediately)
        flags |= kScriptFrameEvaluatedImmediately;
    if (timeJumped)
        flags |= kScriptFrameTimeJumped;
    return ScriptFrameData{data.frameId, data.deltaTime, data.weight, data.effectiveWeight, data.effectiveSpeed, flags};
}
