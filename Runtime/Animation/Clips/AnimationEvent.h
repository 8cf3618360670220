#pragma once
// An event of a clip: a script method named at a time of the clip, with one
// parameter of each kind the method may take. While the event is being
// delivered it also names its sender (a legacy state or the animator's state
// and clip records); the three are null otherwise.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Object;

struct AnimationEvent
{
    float time = 0.0f;
    core::string functionName;
    // The string parameter.
    core::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;

    const void* stateSender = nullptr;
    const void* animatorStateInfo = nullptr;
    const void* animatorClipInfo = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};
