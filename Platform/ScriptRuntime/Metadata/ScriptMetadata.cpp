#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/Metadata/ScriptSignature.h"

ScriptAttributeRecord::ScriptAttributeRecord(const ScriptClass* attributeClass_, const char* text_,
    void (*initialise_)(ScriptObject*, const ScriptAttributeRecord&))
    : attributeClass(attributeClass_), text(text_), arguments(kMemScriptingNativeRuntime), namedArguments(kMemScriptingNativeRuntime),
      initialise(initialise_), object(kNoScriptHandle)
{
}

ScriptFieldInfo::ScriptFieldInfo(const char* name_, const ScriptClass* type_, const ScriptClass* declaringClass_, uint32_t attributes_)
    : name(name_), type(type_), declaringClass(declaringClass_), offset(-1), staticAddress(nullptr), attributes(attributes_),
      customAttributes(kMemScriptingNativeRuntime), formerNames(kMemScriptingNativeRuntime)
{
}

ScriptMethodInfo::ScriptMethodInfo(const char* name_, const ScriptClass* declaringClass_, uint32_t attributes_)
    : name(name_), declaringClass(declaringClass_), returnType(nullptr), parameters(kMemScriptingNativeRuntime),
      attributes(attributes_), customAttributes(kMemScriptingNativeRuntime), invoker(nullptr), voidInvoker(nullptr), unboxedInvoker(nullptr)
{
}

void ScriptMethodInfo::DeriveInvokerWords()
{
    const bool returnsNothing = returnType == nullptr || returnType == GetVoidClass();
    voidInvoker = parameters.empty() && returnsNothing ? invoker : nullptr;
    unboxedInvoker = returnsNothing || !returnType->IsValueType() ? invoker : nullptr;
}

ScriptClassMetadata::ScriptClassMetadata(const ScriptClass* klass_, ScriptClassKind kind_)
    : klass(klass_), image(nullptr), declaringClass(nullptr), typeAttributes(0), kind(kind_), enumBaseType(nullptr),
      enumValues(kMemScriptingNativeRuntime), genericArity(0), genericDefinition(nullptr),
      genericArguments(kMemScriptingNativeRuntime), sharedImplementation(nullptr), fields(kMemScriptingNativeRuntime),
      methods(kMemScriptingNativeRuntime), nestedTypes(kMemScriptingNativeRuntime),
      customAttributes(kMemScriptingNativeRuntime), unregisteredReferenceOffsets(kMemScriptingNativeRuntime), defaultConstructor(nullptr), systemType(kNoScriptHandle), systemTypeObject(nullptr),
      engineTypeStamp(0), engineType(nullptr)
{
}
