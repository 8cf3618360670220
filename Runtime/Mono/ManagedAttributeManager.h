#pragma once
// Asks the engine image's AttributeHelperEngine about a script class's
// attributes. Each query logs what the script method throws and then answers
// as if nothing was found.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

class ManagedAttributeManager
{
public:
    // Engine start and shutdown.
    static void Create();
    static void Destroy();
    // Null outside the engine's lifetime.
    static ManagedAttributeManager* Get();

    // The class itself or the base that allows one instance per GameObject;
    // null when none does.
    static const ScriptClass* GetParentTypeDisallowingMultipleInclusion(const ScriptClass* klass);
    // The script array of System.Type the class requires; null when none.
    static ScriptingObjectPtr GetRequiredComponents(const ScriptClass* klass);
    static int32_t GetDefaultExecutionOrderFor(const ScriptClass* klass);
};
