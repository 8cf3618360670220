/*
 * Gathers a native event into a local record first, creating its two strings on the way, and makes
 * the script object last, so the object gets its fields in a single copy.
 */
#include "Runtime/Animation/Clips/ScriptAnimationEvent.h"

#include <cstring>
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Animation/Clips/AnimationEvent.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

ScriptingObjectPtr NewScriptAnimationEvent(const ScriptClass* klass, const AnimationEvent& event, ScriptingObjectPtr objectParameter,
    ScriptingObjectPtr stateSender)
{
    // The copy below writes this many bytes behind the header, so a smaller class would be
    // overrun. With 8-byte references the fields end at byte 100 while sizeof rounds up to 104;
    // the tail padding is neither required nor copied.
    if (klass == nullptr || size_t(klass->instanceSize) < sizeof(ScriptObject) + kScriptAnimationEventBytes)
        return nullptr;
    // Zeroed, so the info blocks stay zero when the event carries none.
    ScriptAnimationEventRecord record = {};
    record.time = event.time;
    record.functionName = Scripting::NewString(event.functionName.c_str());
    record.stringParameter = Scripting::NewString(event.data.c_str());
    record.objectReferenceParameter = objectParameter;
    record.floatParameter = event.floatParameter;
    record.intParameter = event.intParameter;
    record.messageOptions = event.messageOptions;
    // A legacy state wins if both pointers are set.
    record.source = event.stateSender != nullptr ? 1 : event.animatorClipInfo != nullptr ? 2 : 0;
    record.stateSender = stateSender;
    if (event.animatorStateInfo != nullptr)
        std::memcpy(record.stateInfo, event.animatorStateInfo, sizeof(record.stateInfo));
    if (event.animatorClipInfo != nullptr)
        std::memcpy(record.clipInfo, event.animatorClipInfo, sizeof(record.clipInfo));
    ScriptingObjectPtr object = Scripting::NewObjectOrNull(klass);
    if (object != nullptr)
        std::memcpy(ScriptObjectFirstField<uint8_t>(object), &record, kScriptAnimationEventBytes);
    return object;
}
