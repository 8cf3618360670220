#pragma once
// The two maps between engine types and the script classes that stand for
// them: per runtime type index the class of the type or of its nearest base
// that has one, and the reverse pairs in a table hashed by class. The scripting manager
// owns them; the lookups below answer null while there is none.
#include "Runtime/Core/Containers/DynamicArray.h"

struct TypeRecord;
class ScriptClass;

class NativeTypeClassMaps
{
public:
    NativeTypeClassMaps();

    // Rebuilds both maps from the type registry and the engine image.
    void Build();
    // Null when no class stands for the type or its bases.
    const ScriptClass* ClassOfType(const TypeRecord* type) const;
    // The type whose own class this is; null when absent.
    const TypeRecord* TypeOfClass(const ScriptClass* klass) const;

private:
    struct ClassTypePair
    {
        const ScriptClass* klass;
        const TypeRecord* type;
    };

    void AddPair(const ScriptClass* klass, const TypeRecord* type);
    // Places the reverse pairs (one per class) in the open table.
    void HashTypeOfClass();
    size_t SlotOfClass(const ScriptClass* klass) const;

    const TypeRecord* LookUpTypeOfClass(const ScriptClass* klass) const;
    // The look-up, its answer kept in the class's metadata when it has any.
    [[gnu::noinline]] const TypeRecord* LookUpAndKeepTypeOfClass(const ScriptClass* klass) const;

    dynamic_array<const ScriptClass*> m_ClassOfType;
    // Gathered pairs while building; then the table: a power-of-two count of
    // slots at most half full, each pair at or after its class's slot, an
    // empty slot (null class) ending every search. Every component query by
    // type asks it, so a lookup is one or two probes.
    dynamic_array<ClassTypePair> m_TypeOfClass;
    // Names this build of the maps in the answers kept in class metadata:
    // unique for the process's life, never 0, so that an answer of other
    // maps or an earlier build is never taken for one of these.
    uint64_t m_Stamp;
};

namespace Scripting
{
    // The scripting manager's maps.
    const ScriptClass* ScriptClassOfNativeType(const TypeRecord* type);
    const TypeRecord* FindNativeTypeForClass(const ScriptClass* klass);
    // The engine type of a class derived from the script Object: the class's
    // name, or its nearest base's, as an engine type ("ScriptableObject" is
    // looked up as "MonoBehaviour"), accepted when both or neither of the
    // type and the class belong to the behaviour families. Null outside the
    // script Object hierarchy.
    const TypeRecord* NativeTypeOfScriptClass(const ScriptClass* klass);
}
