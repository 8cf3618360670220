#include "Runtime/Mono/NativeTypeClassMaps.h"

#include <algorithm>
#include <cstring>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
    struct ClassTypePair
    {
        const ScriptClass* klass;
        const TypeRecord* type;
    };

    struct Maps
    {
        dynamic_array<const ScriptClass*> classOfType{ kMemScriptManager };
        dynamic_array<ClassTypePair> typeOfClass{ kMemScriptManager };
    };

    Maps& GetMaps()
    {
        static Maps* s_Maps = NewWithLabel<Maps>(kMemScriptManager);
        return *s_Maps;
    }

    const ScriptClass* ScriptObjectClass() { return Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "Object"); }

    // The engine class of the type's own name, when it is a script Object.
    const ScriptClass* MatchingClass(const TypeRecord* type, const ScriptClass* objectClass)
    {
        const ScriptClass* klass = Scripting::FindEngineClassByName(type->className);
        return klass != nullptr && Scripting::IsSubclassOf(klass, objectClass) ? klass : nullptr;
    }

    void AddPair(Maps& maps, const ScriptClass* klass, const TypeRecord* type)
    {
        if (klass != nullptr && type != nullptr)
            maps.typeOfClass.push_back(ClassTypePair{ klass, type });
    }

    bool InBehaviourFamily(const ScriptClass* klass)
    {
        const ScriptClass* behaviour = Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "MonoBehaviour");
        const ScriptClass* scriptable = Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "ScriptableObject");
        return (behaviour != nullptr && Scripting::IsSubclassOf(klass, behaviour)) || (scriptable != nullptr && Scripting::IsSubclassOf(klass, scriptable));
    }
}

namespace Scripting
{
    void BuildNativeTypeClassMaps()
    {
        Maps& maps = GetMaps();
        const TypeRegistry& registry = GetTypeRegistry();
        const RuntimeTypeTable& table = registry.GetTypeTable();
        maps.classOfType.clear();
        maps.classOfType.resize_initialized(table.count, nullptr);
        maps.typeOfClass.clear();
        const ScriptClass* objectClass = ScriptObjectClass();
        if (objectClass == nullptr)
            return;
        const TypeRecord* objectType = Object::GetStaticTypeRecord();
        dynamic_array<const TypeRecord*> types(kMemTempAlloc);
        registry.FindAllDerivedTypes(objectType, types, false);
        for (const TypeRecord* type : types)
        {
            const ScriptClass* own = MatchingClass(type, objectClass);
            const ScriptClass* found = own;
            for (const TypeRecord* base = type->base; found == nullptr && base != nullptr && base->IsDerivedFrom(objectType); base = base->base)
                found = MatchingClass(base, objectClass);
            if (type->runtimeTypeIndex < maps.classOfType.size())
                maps.classOfType[type->runtimeTypeIndex] = found;
            AddPair(maps, own, type);
        }
        AddPair(maps, FindEngineClassByName("Collision"), registry.FindTypeByName("Collision"));
        AddPair(maps, FindEngineClassByName("Collision2D"), registry.FindTypeByName("Collision2D"));
        AddPair(maps, GetPrimitiveClass<bool>(), registry.FindTypeByName("bool"));
        AddPair(maps, GetPrimitiveClass<int32_t>(), registry.FindTypeByName("int"));
        AddPair(maps, GetPrimitiveClass<float>(), registry.FindTypeByName("float"));
        std::stable_sort(maps.typeOfClass.begin(), maps.typeOfClass.end(),
            [](const ClassTypePair& a, const ClassTypePair& b) { return std::less<const ScriptClass*>()(a.klass, b.klass); });
        size_t kept = 0;
        for (size_t i = 0; i < maps.typeOfClass.size(); ++i)
            if (kept == 0 || maps.typeOfClass[kept - 1].klass != maps.typeOfClass[i].klass)
                maps.typeOfClass[kept++] = maps.typeOfClass[i];
        maps.typeOfClass.resize_uninitialized(kept);
    }

    const ScriptClass* ScriptClassOfNativeType(const TypeRecord* type)
    {
        const Maps& maps = GetMaps();
        return type != nullptr && type->runtimeTypeIndex < maps.classOfType.size() ? maps.classOfType[type->runtimeTypeIndex] : nullptr;
    }

    const TypeRecord* FindNativeTypeForClass(const ScriptClass* klass)
    {
        const Maps& maps = GetMaps();
        const ClassTypePair* found = std::lower_bound(maps.typeOfClass.begin(), maps.typeOfClass.end(), klass,
            [](const ClassTypePair& pair, const ScriptClass* key) { return std::less<const ScriptClass*>()(pair.klass, key); });
        return found != maps.typeOfClass.end() && found->klass == klass ? found->type : nullptr;
    }

    const TypeRecord* NativeTypeOfScriptClass(const ScriptClass* klass)
    {
        const ScriptClass* objectClass = ScriptObjectClass();
        const TypeRecord* nativeBehaviour = GetTypeRegistry().FindTypeByName("MonoBehaviour");
        for (; klass != nullptr && objectClass != nullptr && IsSubclassOf(klass, objectClass); klass = klass->parent)
        {
            const bool scriptable = strcmp(klass->name, "ScriptableObject") == 0 && strcmp(klass->nameSpace, "TarvoEngine") == 0;
            const TypeRecord* type = GetTypeRegistry().FindTypeByName(scriptable ? "MonoBehaviour" : klass->name);
            if (type == nullptr)
                continue;
            const bool nativeIsBehaviour = nativeBehaviour != nullptr && type->IsDerivedFrom(nativeBehaviour);
            if (nativeIsBehaviour == InBehaviourFamily(klass))
                return type;
        }
        return nullptr;
    }
}
