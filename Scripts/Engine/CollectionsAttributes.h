/*
 * Stamps out seven empty attribute classes from one macro, which is undefined at the end so that
 * it does not leak into including files.
 */
#pragma once
// The "TarvoEngine.Collections" attributes the engine's class registry
// requires; they carry nothing.
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Scripts/Engine/EngineObject.h"

// The stringised T becomes the script name, so renaming a class here renames it for the script
// side too.
#define TARVO_EMPTY_ENGINE_ATTRIBUTE(T) \
    class T : public Attribute \
    { \
        TARVO_CLASS_NAMED(T, Attribute, #T, "TarvoEngine.Collections", kEngineImage) \
    };

namespace TarvoEngine
{
    TARVO_EMPTY_ENGINE_ATTRIBUTE(DeallocateOnJobCompletionAttribute)
    TARVO_EMPTY_ENGINE_ATTRIBUTE(NativeContainerAttribute)
    TARVO_EMPTY_ENGINE_ATTRIBUTE(NativeContainerSupportsAtomicWriteAttribute)
    TARVO_EMPTY_ENGINE_ATTRIBUTE(NativeContainerSupportsMinMaxWriteRestrictionAttribute)
    TARVO_EMPTY_ENGINE_ATTRIBUTE(ReadOnlyAttribute)
    TARVO_EMPTY_ENGINE_ATTRIBUTE(ReadWriteAttribute)
    TARVO_EMPTY_ENGINE_ATTRIBUTE(WriteOnlyAttribute)
}

#undef TARVO_EMPTY_ENGINE_ATTRIBUTE
