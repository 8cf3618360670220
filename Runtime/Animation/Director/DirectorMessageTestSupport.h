#pragma once
// Registers the six director script messages of a test script class whose
// methods carry the messages' names.
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

template<class T>
void AddDirectorMessageMethods(ScriptClassBuilder<T>& builder)
{
    builder.template Method<&T::PrepareFrame>("PrepareFrame")
        .template Method<&T::ProcessFrame>("ProcessFrame")
        .template Method<&T::OnDestroy>("OnDestroy")
        .template Method<&T::OnPlayStateChanged>("OnPlayStateChanged")
        .template Method<&T::OnGraphStart>("OnGraphStart")
        .template Method<&T::OnGraphStop>("OnGraphStop");
}
