#pragma once
// The script AnimationEvent an event method may take: a new object of the
// engine's "AnimationEvent" class, filled in one block from a record of the
// script class's fields in their order and widths.
#include <cstddef>
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

struct AnimationEvent;

// The script fields after the object header; the script class must keep
// exactly this layout.
struct ScriptAnimationEventRecord
{
    float time;
    ScriptingObjectPtr functionName;
    ScriptingObjectPtr stringParameter;
    ScriptingObjectPtr objectReferenceParameter;
    float floatParameter;
    int32_t intParameter;
    int32_t messageOptions;
    // 0 none, 1 a legacy state, 2 an animator.
    int32_t source;
    ScriptingObjectPtr stateSender;
    alignas(4) uint8_t stateInfo[36];
    alignas(4) uint8_t clipInfo[8];
};
constexpr size_t kScriptAnimationEventBytes = offsetof(ScriptAnimationEventRecord, clipInfo) + sizeof(ScriptAnimationEventRecord::clipInfo);

// The event with its parameter object and sender as script objects (either
// may be null); null when the class is missing, too small for the record,
// or the object could not be made.
ScriptingObjectPtr NewScriptAnimationEvent(const ScriptClass* klass, const AnimationEvent& event, ScriptingObjectPtr objectParameter,
    ScriptingObjectPtr stateSender);
