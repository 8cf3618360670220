#pragma once
// The two maps between engine types and the script classes that stand for
// them: per runtime type index the class of the type or of its nearest base
// that has one, and the reverse pairs sorted by class.
struct TypeRecord;
class ScriptClass;

namespace Scripting
{
    // Rebuilds both maps from the type registry and the engine image.
    void BuildNativeTypeClassMaps();
    // Null when no class stands for the type or its bases.
    const ScriptClass* ScriptClassOfNativeType(const TypeRecord* type);
    // The type whose own class this is; null when absent.
    const TypeRecord* FindNativeTypeForClass(const ScriptClass* klass);
    // The engine type of a class derived from the script Object: the class's
    // name, or its nearest base's, as an engine type ("ScriptableObject" is
    // looked up as "MonoBehaviour"), accepted when both or neither of the
    // type and the class belong to the behaviour families. Null outside the
    // script Object hierarchy.
    const TypeRecord* NativeTypeOfScriptClass(const ScriptClass* klass);
}
