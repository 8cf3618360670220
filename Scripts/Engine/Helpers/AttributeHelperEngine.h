#pragma once
// "TarvoEngine.AttributeHelperEngine": the component attributes of a script
// class, as native code asks for them. Each walk goes from the class through
// its bases and stops before MonoBehaviour, reading each class's own
// attributes.
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class AttributeHelperEngine : public ScriptObject
    {
        TARVO_CLASS_NAMED(AttributeHelperEngine, ScriptObject, "AttributeHelperEngine", "TarvoEngine", kEngineImage)
    public:
        static void StaticCtor();

        // The most basic class of the walk that allows one instance per game
        // object; null when none does.
        static Ref<Type> GetParentTypeDisallowingMultipleInclusion(const Ref<Type>& type);
        // A class right under MonoBehaviour with one attribute: its three
        // types as they are, nulls included. Otherwise every type every
        // attribute of the walk names; null when there is no attribute.
        static Ref<Array<Ref<Type>>> GetRequiredComponents(const Ref<Type>& type);
        static bool CheckIsEditorScript(const Ref<Type>& type);
        // The first DefaultExecutionOrder, inherited ones included; else 0.
        static int32_t GetDefaultExecutionOrderFor(const Ref<Type>& type);

    private:
        static const ScriptClass* AttributeClass(const StaticRef<Array<Ref<Type>>>& types);

        static inline StaticRef<Array<Ref<Type>>> s_DisallowMultipleInclusion;
        static inline StaticRef<Array<Ref<Type>>> s_RequiredComponents;
        static inline StaticRef<Array<Ref<Type>>> s_EditorScript;
    };
}
