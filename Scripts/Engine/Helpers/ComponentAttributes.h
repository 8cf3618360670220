#pragma once
// The component attributes native code asks about through
// AttributeHelperEngine. Registration gives an attribute its constructor
// arguments with AttributeArguments<A>(...); the attribute object is filled
// from them when first asked for:
//   .Attributes(AttributeArguments<RequiredComponentsAttribute>(TypeOf<Rigidbody2D>()))
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    template<class A>
    struct AttributeArguments : AttributeWith<A>
    {
        using AttributeWith<A>::AttributeWith;
        static void Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record) { static_cast<A*>(attribute)->InitialiseFrom(record); }
    };

    class DefaultExecutionOrder : public Attribute
    {
        TARVO_CLASS_NAMED(DefaultExecutionOrder, Attribute, "DefaultExecutionOrder", "TarvoEngine", kEngineImage)
    public:
        void Ctor(int32_t order) { m_Order = order; }
        int32_t get_order() const { return m_Order; }
        // (order)
        void InitialiseFrom(const ScriptAttributeRecord& record);

    private:
        int32_t m_Order = 0;
    };

    class DisallowMultipleInclusionAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(DisallowMultipleInclusionAttribute, Attribute, "DisallowMultipleInclusionAttribute", "TarvoEngine", kEngineImage)
    };

    class RequiredComponentsAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(RequiredComponentsAttribute, Attribute, "RequiredComponentsAttribute", "TarvoEngine", kEngineImage)
    public:
        void Ctor(const Ref<Type>& first) { m_Type0 = first; }
        void Ctor(const Ref<Type>& first, const Ref<Type>& second);
        void Ctor(const Ref<Type>& first, const Ref<Type>& second, const Ref<Type>& third);
        // (first[, second[, third]])
        void InitialiseFrom(const ScriptAttributeRecord& record);

        Ref<Type> m_Type0;
        Ref<Type> m_Type1;
        Ref<Type> m_Type2;
    };

    // Where a component is offered in the component menu, and its place
    // there (0 when not given).
    class ComponentMenuAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(ComponentMenuAttribute, Attribute, "ComponentMenuAttribute", "TarvoEngine", kEngineImage)
    public:
        void Ctor(const Ref<String>& menuPath) { m_MenuPath = menuPath; }
        void Ctor(const Ref<String>& menuPath, int32_t order);
        Ref<String> get_menuPath() const { return m_MenuPath; }
        int32_t get_order() const { return m_Order; }
        // (menuPath[, order])
        void InitialiseFrom(const ScriptAttributeRecord& record);

    private:
        Ref<String> m_MenuPath;
        int32_t m_Order = 0;
    };

    // Names a type for the attribute generators; keeps nothing.
    class TypeArgumentAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(TypeArgumentAttribute, Attribute, "TypeArgumentAttribute", "TarvoEngine", kEngineImage)
    public:
        void Ctor(const Ref<Type>&) {}
    };

    class EditorScriptAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(EditorScriptAttribute, Attribute, "EditorScriptAttribute", "TarvoEngine", kEngineImage)
    };
}
