#pragma once
// System.Environment: what the base library tells about the platform.
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"

class Environment : public ScriptObject
{
    TARVO_CLASS_NAMED(Environment, ScriptObject, "Environment", "System", kCorlibImageName)
public:
    // "\n" on every platform this runs on.
    static Ref<String> get_NewLine();
};
