#pragma once
// The operations of the math value types, added to their registrations in
// the engine image's value-type registration (a class registers once).
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    struct Vector3;
}

void RegisterVector3Members(ScriptClassBuilder<TarvoEngine::Vector3>& b);
