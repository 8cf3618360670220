#pragma once
// Which fields of a script class take part in its serialized state, and the
// warning for fields nested too deep.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Scripting/ScriptTransferTypes.h"

struct EngineScriptClasses;

// Compiler state for one field.
struct ScriptFieldWalkInfo
{
    const ScriptFieldInfo* field = nullptr;
    const ScriptClass* fieldClass = nullptr;
    const ScriptClass* fieldType = nullptr;
    uint8_t typeCode = 0;
    uint32_t attributes = 0; // ScriptFieldAttributes
    const char* name = nullptr;
    ScriptTransferKey key = 0;
    uint32_t metaFlags = 0;
    int32_t depth = 0;
    const EngineScriptClasses* registry = nullptr;
    // The field that contains this one; null at the top and for inherited fields.
    const ScriptFieldWalkInfo* parent = nullptr;
    const ScriptClass* elementClass = nullptr;
};

// Fields whose class nests objects, arrays or lists are refused from this depth on.
constexpr int32_t kScriptSerializationDepthLimit = 8;

// The walk info of one field of the class being walked.
ScriptFieldWalkInfo MakeScriptFieldWalkInfo(const ScriptFieldInfo* field, ScriptTransferKey key, int32_t depth,
    const EngineScriptClasses& registry, const ScriptFieldWalkInfo* parent);

// Whether the field is transferred; declaringClass is the class being
// walked (for inherited fields the base class). A field refused for depth
// logs the depth warning once per list.
bool ShouldTransferScriptField(ScriptTransferCommandList& list, const ScriptClass* declaringClass, int32_t depth,
    ScriptFieldWalkInfo& field, const EngineScriptClasses& registry);

// A one-dimensional array or a corlib List`1.
bool IsScriptArrayOrListClass(const ScriptClass* klass);

// "Namespace::Class.field", or "Class.field" without a namespace.
core::string GetScriptFieldPath(const ScriptFieldInfo* field);
