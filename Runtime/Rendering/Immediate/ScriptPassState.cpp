/*
 * Keeps the one record in a function-local static, so the pointer handed to the shader code keeps
 * its target between calls.
 */
#include "Runtime/Rendering/Immediate/ScriptPassState.h"

#include "Runtime/Shaders/Serialized/Shader.h"

ImmediatePassRecord& GetScriptPassState()
{
    static ImmediatePassRecord s_State;
    return s_State;
}

void InstallScriptPassState()
{
    GetScriptPassState() = ImmediatePassRecord();
    Shader::SetImmediatePassRecord(&GetScriptPassState());
}

void RemoveScriptPassState()
{
    Shader::SetImmediatePassRecord(nullptr);
}
