#include "Runtime/Objects/Scripting/ObjectInternalCalls.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/BaseClasses/Object.h"

void RegisterObjectInternalCalls()
{
    // Script wrappers read an object's instance id at this offset.
    RegisterInternalCall("TarvoEngine.Object::GetOffsetOfInstanceIDInCPlusPlusObject", &GetInstanceIDOffsetInNativeObject);
}
