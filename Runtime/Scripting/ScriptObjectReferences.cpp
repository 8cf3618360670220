/*
 * Resolves instance IDs to script objects and emits the type-tree nodes for references and for
 * arrays of script elements. The resolver chooses its route from the transfer flags, while the
 * tree functions share one PPtr node builder. Every Begin call on the generator is closed by its
 * End call in reverse order, since that nesting is the tree's shape.
 */
#include "Runtime/Scripting/ScriptObjectReferences.h"

#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Scripting/ScriptTransferRunner.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
    // A class Foo gives "PPtr<$Foo>"; a null class leaves the name empty and gives "PPtr<$>".
    core::string ScriptPPtrTypeName(const ScriptClass* klass)
    {
        core::string name("PPtr<$");
        if (klass != nullptr)
            name += Scripting::GetClassName(klass);
        name += ">";
        return name;
    }

    void GeneratePPtrNode(const char* name, const core::string& typeName, uint32_t metaFlags, TypeTreeGenerator& generator)
    {
        // A tree describes layout and not values, so a local 0 is handed over and no object is
        // looked up.
        int32_t instanceID = 0;
        generator.BeginField(name, typeName.c_str(), nullptr, metaFlags);
        generator.TransferPPtr(instanceID);
        generator.EndField();
    }
}

ScriptingObjectPtr GetScriptObjectForInstanceID(int32_t instanceID, uint32_t transferFlags)
{
    if ((transferFlags & kTransferThreadedRead) == 0)
        return Scripting::GetScriptingWrapperForInstanceID(instanceID);
    // Answered before the lock is taken or the persistent manager is asked.
    if (instanceID == 0)
        return nullptr;
    {
        // The block ends before the manager is called, so this function no longer holds the map
        // lock while an object is being produced.
        InstanceIDMapLock lock;
        if (Object* object = FindObjectInMemoryUnlocked(instanceID))
            return Scripting::GetScriptingWrapper(object);
    }
    PersistentManager* manager = GetPersistentManagerPtr();
    Object* object = manager != nullptr ? manager->GetOrProduceObjectThreadSafe(instanceID) : nullptr;
    return object != nullptr ? Scripting::GetScriptingWrapper(object) : nullptr;
}

void GenerateScriptPPtrTypeTree(const char* name, const ScriptClass* referencedClass, uint32_t metaFlags, TypeTreeGenerator& generator)
{
    GeneratePPtrNode(name, ScriptPPtrTypeName(referencedClass), metaFlags, generator);
}

void GenerateScriptPPtrArrayTypeTree(const char* name, const ScriptClass* elementClass, uint32_t metaFlags, TypeTreeGenerator& generator)
{
    generator.BeginField(name, "vector", nullptr, metaFlags);
    generator.BeginArrayField("Array", "Array", nullptr, 0);
    // The field's meta flags sit on the outer "vector" node alone; the element node gets 0.
    GeneratePPtrNode("data", ScriptPPtrTypeName(elementClass), 0, generator);
    generator.EndArrayField();
    generator.EndField();
}

const char* GetScriptElementTypeName(const ScriptFieldDescriptor& descriptor)
{
    return descriptor.elementClassName != nullptr ? descriptor.elementClassName : "Generic Mono";
}

void GenerateScriptArrayElementsTypeTree(const ScriptFieldDescriptor& descriptor, const ScriptTransferCommand* first, uint32_t count,
    TypeTreeGenerator& generator)
{
    generator.BeginArrayField("Array", "Array", nullptr, 0);
    generator.BeginField("data", GetScriptElementTypeName(descriptor), nullptr, 0);
    // The tree has one "data" node whatever the array's length, so the element commands run once,
    // on a target that names the element class but has no object behind it.
    const ScriptDataTarget noElement = { 0, nullptr, descriptor.elementClass, -1 };
    RunNestedScriptTransferCommands(first, count, noElement, generator);
    generator.EndField();
    generator.EndArrayField();
}
