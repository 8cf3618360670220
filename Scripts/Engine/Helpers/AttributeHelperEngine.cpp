#include "Scripts/Engine/Helpers/AttributeHelperEngine.h"

#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"

namespace TarvoEngine
{
    namespace
    {
        Ref<Array<Ref<Type>>> OneType(const ScriptClass* klass)
        {
            Ref<Array<Ref<Type>>> types = Array<Ref<Type>>::New(1);
            types->Set(0, Type::Of(klass));
            return types;
        }

        // The classes of the walk: up to, not including, MonoBehaviour.
        const ScriptClass* NextInWalk(const ScriptClass* klass)
        {
            const ScriptClass* parent = klass->parent;
            return parent != MonoBehaviour::StaticClass() ? parent : nullptr;
        }

        const ScriptClass* Start(const Ref<Type>& type)
        {
            const ScriptClass* klass = type->GetScriptClass();
            return klass != MonoBehaviour::StaticClass() ? klass : nullptr;
        }

        // The class's own attributes of that class.
        Ref<List<Ref<ScriptObject>>> OwnAttributes(const ScriptClass* klass, const ScriptClass* attributeClass)
        {
            Ref<List<Ref<ScriptObject>>> found = New<List<Ref<ScriptObject>>>();
            const Ref<Array<Ref<ScriptObject>>> attributes = Type::Of(klass)->GetCustomAttributes(false);
            for (int32_t i = 0; i < attributes->GetLength(); ++i)
                if (attributes->Get(i)->GetClass()->IsSubclassOf(attributeClass, false))
                    found->Add(attributes->Get(i));
            return found;
        }
    }

    void AttributeHelperEngine::StaticCtor()
    {
        s_DisallowMultipleInclusion = OneType(DisallowMultipleInclusionAttribute::StaticClass());
        s_RequiredComponents = OneType(RequiredComponentsAttribute::StaticClass());
        s_EditorScript = OneType(EditorScriptAttribute::StaticClass());
    }

    const ScriptClass* AttributeHelperEngine::AttributeClass(const StaticRef<Array<Ref<Type>>>& types)
    {
        EnsureClassInitialized<AttributeHelperEngine>();
        return types->Get(0)->GetScriptClass();
    }

    Ref<Type> AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(const Ref<Type>& type)
    {
        const ScriptClass* attributeClass = AttributeClass(s_DisallowMultipleInclusion);
        Ref<Stack<Ref<Type>>> walk = New<Stack<Ref<Type>>>();
        for (const ScriptClass* klass = Start(type); klass != nullptr; klass = NextInWalk(klass))
            walk->Push(Type::Of(klass));
        while (walk->get_Count() > 0)
        {
            const Ref<Type> candidate = walk->Pop();
            if (OwnAttributes(candidate->GetScriptClass(), attributeClass)->get_Count() > 0)
                return candidate;
        }
        return Ref<Type>();
    }

    Ref<Array<Ref<Type>>> AttributeHelperEngine::GetRequiredComponents(const Ref<Type>& type)
    {
        if (type.IsNull())
            return Ref<Array<Ref<Type>>>();
        const ScriptClass* attributeClass = AttributeClass(s_RequiredComponents);
        Ref<List<Ref<Type>>> types;
        for (const ScriptClass* klass = Start(type); klass != nullptr; klass = NextInWalk(klass))
        {
            const Ref<List<Ref<ScriptObject>>> attributes = OwnAttributes(klass, attributeClass);
            if (types.IsNull() && attributes->get_Count() == 1 && klass->parent == MonoBehaviour::StaticClass())
            {
                const Ref<RequiredComponentsAttribute> only = Cast<RequiredComponentsAttribute>(attributes->get_Item(0));
                Ref<Array<Ref<Type>>> three = Array<Ref<Type>>::New(3);
                three->Set(0, only->m_Type0);
                three->Set(1, only->m_Type1);
                three->Set(2, only->m_Type2);
                return three;
            }
            for (int32_t i = 0; i < attributes->get_Count(); ++i)
            {
                if (types.IsNull())
                    types = New<List<Ref<Type>>>();
                const Ref<RequiredComponentsAttribute> attribute = Cast<RequiredComponentsAttribute>(attributes->get_Item(i));
                for (const Ref<Type>& required : {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2})
                    if (!required.IsNull())
                        types->Add(required);
            }
        }
        return types.IsNull() ? Ref<Array<Ref<Type>>>() : types->ToArray();
    }

    bool AttributeHelperEngine::CheckIsEditorScript(const Ref<Type>& type)
    {
        if (type.IsNull())
            return false;
        const ScriptClass* attributeClass = AttributeClass(s_EditorScript);
        for (const ScriptClass* klass = Start(type); klass != nullptr; klass = NextInWalk(klass))
            if (OwnAttributes(klass, attributeClass)->get_Count() > 0)
                return true;
        return false;
    }

    int32_t AttributeHelperEngine::GetDefaultExecutionOrderFor(const Ref<Type>& type)
    {
        const Ref<Array<Ref<ScriptObject>>> attributes = type->GetCustomAttributes(true);
        for (int32_t i = 0; i < attributes->GetLength(); ++i)
            if (const Ref<DefaultExecutionOrder> order = As<DefaultExecutionOrder>(attributes->Get(i)))
                return order->get_order();
        return 0;
    }
}
