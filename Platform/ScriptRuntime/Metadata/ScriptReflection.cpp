#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"

#include "Platform/ScriptRuntime/Exceptions/CaughtExceptions.h"
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    // The Types of classes without metadata (arrays, unregistered classes).
    struct UnregisteredTypes
    {
        Mutex lock;
        dynamic_array<const ScriptClass*> classes{ kMemScriptingNativeRuntime };
        dynamic_array<ScriptHandle> handles{ kMemScriptingNativeRuntime };
    };

    UnregisteredTypes& GetUnregisteredTypes()
    {
        // Never destroyed: classes outlive static destruction.
        static UnregisteredTypes* const s_Types = NewWithLabel<UnregisteredTypes>(kMemScriptingNativeRuntime);
        return *s_Types;
    }

    ScriptHandle NewTypeHandle(const ScriptClass* klass, Ref<Type>& made)
    {
        made = New<Type>();
        made->m_Class = klass;
        return ScriptRuntime::NewStrongHandle(made.GetObject());
    }

    Ref<Type> TypeOfUnregistered(const ScriptClass* klass)
    {
        UnregisteredTypes& types = GetUnregisteredTypes();
        ScopedMutexLock lock(types.lock);
        for (size_t i = 0; i < types.classes.size(); ++i)
            if (types.classes[i] == klass)
                return Ref<Type>::FromObject(ScriptRuntime::GetHandleTarget(types.handles[i]));
        Ref<Type> made;
        types.classes.push_back(klass);
        types.handles.push_back(NewTypeHandle(klass, made));
        return made;
    }

    typedef dynamic_array<const ScriptAttributeList*> AttributeLists;

    Ref<Array<Ref<ScriptObject>>> AttributeObjects(const AttributeLists& lists)
    {
        int64_t count = 0;
        for (const ScriptAttributeList* list : lists)
            count += static_cast<int64_t>(list->size());
        Ref<Array<Ref<ScriptObject>>> result = Array<Ref<ScriptObject>>::New(count);
        int64_t index = 0;
        for (const ScriptAttributeList* list : lists)
            for (const ScriptAttributeRecord* record : *list)
                result->Set(index++, Ref<ScriptObject>::FromObject(GetScriptAttributeObject(*record)));
        return result;
    }

    // The classes of an array of Types; false when an element is null.
    bool ClassesOf(const Ref<Array<Ref<Type>>>& types, dynamic_array<const ScriptClass*>& classes)
    {
        for (int32_t i = 0; i < types->GetLength(); ++i)
        {
            Ref<Type> type = types->Get(i);
            if (type.IsNull())
                return false;
            classes.push_back(type->GetScriptClass());
        }
        return true;
    }

    Ref<String> NewString(const core::string& text) { return String::NewFromUTF8(text.c_str(), text.size()); }

    // Where an instance method of method's class is called: the object, or a
    // value type's data in its box. Raises for a missing or foreign target.
    void* InvocationTarget(const ScriptMethodInfo* method, ScriptObject* target)
    {
        if (method->IsStatic())
            return nullptr;
        if (target == nullptr)
            RaiseArgumentNullException("target");
        const ScriptClass* declaring = method->declaringClass;
        if (!IsInstanceOf(target, declaring))
            Raise(New<ArgumentException>(String::NewFromUTF8("Object does not match target type.")));
        return declaring->IsValueType() ? static_cast<void*>(reinterpret_cast<char*>(target) + 16) : static_cast<void*>(target);
    }

    // The converting invocation on an object array's elements, so that ref/out
    // results land in the array; what it reports is raised again.
    Ref<ScriptObject> InvokeWithArray(const ScriptMethodInfo* method, ScriptObject* target, const Ref<Array<Ref<ScriptObject>>>& args)
    {
        void* where = InvocationTarget(method, target);
        ScriptObject** elements = args.IsNull() ? nullptr : reinterpret_cast<ScriptObject**>(static_cast<ArrayBase*>(args.GetObject())->GetElements());
        const int32_t count = args.IsNull() ? 0 : args->GetLength();
        ScriptObject* exception = nullptr;
        ScriptObject* result = ScriptRuntime::InvokeMethodWithObjects(method, where, elements, count, &exception);
        if (exception != nullptr)
            RaiseException(Ref<Exception>::FromObject(exception));
        return Ref<ScriptObject>::FromObject(result);
    }
}

namespace
{
    // The first ask for a registered class's type object: made (or taken
    // from the handle another thread made) and kept in the metadata.
    __attribute__((noinline)) Ref<Type> FirstTypeOfRegistered(const ScriptClass* klass, const ScriptClassMetadata* metadata)
    {
        ScriptHandle handle = metadata->systemType.load(std::memory_order_acquire);
        if (handle == kNoScriptHandle)
        {
            Ref<Type> made;
            const ScriptHandle mine = NewTypeHandle(klass, made);
            // Another thread may have made one first: everybody keeps the first.
            if (metadata->systemType.compare_exchange_strong(handle, mine, std::memory_order_acq_rel))
            {
                metadata->systemTypeObject.store(made.GetObject(), std::memory_order_release);
                return made;
            }
            ScriptRuntime::FreeHandle(mine);
        }
        Ref<Type> kept = Ref<Type>::FromObject(ScriptRuntime::GetHandleTarget(handle));
        metadata->systemTypeObject.store(kept.GetObject(), std::memory_order_release);
        return kept;
    }
}

Ref<Type> Type::OfNotYetKnown(const ScriptClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    const ScriptClassMetadata* metadata = GetMetadata(klass);
    if (metadata == nullptr)
        return TypeOfUnregistered(klass);
    if (ScriptObject* known = metadata->systemTypeObject.load(std::memory_order_acquire))
        return Ref<Type>::FromObject(known);
    return FirstTypeOfRegistered(klass, metadata);
}

Ref<Type> Type::GetType(const Ref<String>& typeName)
{
    if (typeName.IsNull())
        return nullptr;
    return Of(ScriptLookup::FindClassByTypeName(typeName->ToUTF8().c_str()));
}

Ref<String> Type::get_AssemblyQualifiedName() const { return NewString(ScriptLookup::GetAssemblyQualifiedName(m_Class)); }
Ref<String> Type::get_FullName() const { return NewString(ScriptLookup::GetTypeName(m_Class)); }
Ref<String> Type::get_Name() const { return String::NewFromUTF8(m_Class->name); }

bool Type::get_IsPrimitive() const
{
    const ScriptElementType code = ScriptLookup::GetTypeCode(m_Class);
    return (code >= kElementTypeBoolean && code <= kElementTypeR8) || code == kElementTypeIntPtr;
}

bool Type::get_IsValueType() const { return m_Class->IsValueType(); }
bool Type::get_IsEnum() const { return ScriptLookup::IsEnum(m_Class); }
bool Type::get_IsInterface() const { return m_Class->IsInterface(); }
bool Type::get_IsGenericType() const { return ScriptLookup::IsGenericDefinition(m_Class) || ScriptLookup::IsGenericInstance(m_Class); }
Ref<Type> Type::get_BaseType() const { return Of(m_Class->parent); }

bool Type::IsAssignableFrom(const Ref<Type>& other) const
{
    return !other.IsNull() && other->m_Class->IsSubclassOf(m_Class, true);
}

bool Type::IsSubclassOf(const Ref<Type>& other) const
{
    return !other.IsNull() && other->m_Class != m_Class && ScriptLookup::HasParent(m_Class, other->m_Class);
}

Ref<MethodInfo> Type::GetMethod(const Ref<String>& name, int32_t bindingFlags, const Ref<Array<Ref<Type>>>& types) const
{
    if (name.IsNull())
        RaiseNullReferenceException();
    dynamic_array<const ScriptClass*> classes(kMemTempAlloc);
    if (!types.IsNull() && !ClassesOf(types, classes))
        RaiseNullReferenceException();
    const core::string text = name->ToUTF8();
    return MethodInfo::Of(ScriptLookup::FindMethodWithBindingFlags(m_Class, text.c_str(), static_cast<uint32_t>(bindingFlags),
        types.IsNull() ? nullptr : classes.data(), static_cast<int32_t>(classes.size())));
}

Ref<MethodInfo> Type::GetMethod(const Ref<String>& name) const
{
    return GetMethod(name, kBindingInstance | kBindingStatic | kBindingPublic, nullptr);
}

Ref<Array<Ref<ScriptObject>>> Type::GetCustomAttributes(bool inherit) const
{
    AttributeLists lists(kMemTempAlloc);
    for (const ScriptClass* klass = m_Class; klass != nullptr; klass = inherit ? klass->parent : nullptr)
        if (const ScriptClassMetadata* metadata = GetMetadata(klass))
            lists.push_back(&metadata->customAttributes);
    return AttributeObjects(lists);
}

Ref<ScriptObject> Type::InvokeMember(const Ref<String>& name, int32_t invokeAttr, const Ref<ScriptObject>& target,
    const Ref<Array<Ref<ScriptObject>>>& args) const
{
    if (name.IsNull())
        RaiseArgumentNullException("name");
    const core::string text = name->ToUTF8();
    const uint32_t lookup = static_cast<uint32_t>(invokeAttr) & (kBindingInstance | kBindingStatic | kBindingPublic | kBindingNonPublic);
    const ScriptMethodInfo* method = ScriptLookup::FindMethodWithBindingFlags(m_Class, text.c_str(), lookup, nullptr, 0);
    if (method == nullptr)
    {
        const core::string message = "Method '" + ScriptLookup::GetTypeName(m_Class) + "." + text + "' not found.";
        Raise(New<MissingMethodException>(NewString(message)));
    }
    return InvokeWithArray(method, target.GetObject(), args);
}

Ref<Array<Ref<Type>>> Type::GetGenericArguments() const
{
    const ScriptClassMetadata* metadata = GetMetadata(m_Class);
    const int64_t count = metadata != nullptr ? static_cast<int64_t>(metadata->genericArguments.size()) : 0;
    Ref<Array<Ref<Type>>> result = Array<Ref<Type>>::New(count);
    for (int64_t i = 0; i < count; ++i)
        result->Set(i, Of(metadata->genericArguments[static_cast<size_t>(i)]));
    return result;
}

Ref<Type> Type::MakeGenericType(const Ref<Array<Ref<Type>>>& arguments) const
{
    if (arguments.IsNull())
        RaiseNullReferenceException();
    dynamic_array<const ScriptClass*> classes(kMemTempAlloc);
    if (!ClassesOf(arguments, classes))
        return nullptr;
    const ScriptClassMetadata* metadata = GetMetadata(m_Class);
    if (metadata != nullptr && metadata->kind == kScriptKindGenericDefinition && metadata->genericArity != arguments->GetLength())
        Raise(New<ArgumentException>(String::NewFromUTF8("The number of generic arguments provided doesn't equal the arity of the generic type definition."),
            String::NewFromUTF8("instantiation")));
    return Of(ScriptGenerics::MakeInstance(m_Class, classes.data(), static_cast<int32_t>(classes.size())));
}

Ref<MethodInfo> MethodInfo::Of(const ScriptMethodInfo* method)
{
    if (method == nullptr)
        return nullptr;
    Ref<MethodInfo> info = New<MethodInfo>();
    info->m_Method = method;
    return info;
}

Ref<String> MethodInfo::get_Name() const { return String::NewFromUTF8(m_Method->name); }
Ref<Type> MethodInfo::get_DeclaringType() const { return Type::Of(m_Method->declaringClass); }
Ref<Type> MethodInfo::get_ReturnType() const { return Type::Of(m_Method->returnType); }
bool MethodInfo::get_IsStatic() const { return m_Method->IsStatic(); }

Ref<ScriptObject> MethodInfo::Invoke(const Ref<ScriptObject>& target, const Ref<Array<Ref<ScriptObject>>>& parameters) const
{
    return InvokeWithArray(m_Method, target.GetObject(), parameters);
}

Ref<Array<Ref<ScriptObject>>> MethodInfo::GetCustomAttributes(bool inherit) const
{
    // An override's attributes come with the overridden method's when inherited.
    AttributeLists lists(kMemTempAlloc);
    lists.push_back(&m_Method->customAttributes);
    for (const ScriptClass* klass = inherit ? m_Method->declaringClass->parent : nullptr; klass != nullptr; klass = klass->parent)
        if (const ScriptMethodInfo* overridden = ScriptLookup::FindOverride(klass, m_Method))
        {
            lists.push_back(&overridden->customAttributes);
            klass = overridden->declaringClass;
        }
    return AttributeObjects(lists);
}

namespace Activator
{
    Ref<ScriptObject> CreateInstance(const Ref<Type>& type)
    {
        if (type.IsNull())
            RaiseNullReferenceException();
        const ScriptClass* klass = type->GetScriptClass();
        if (klass->IsInterface())
            Raise(New<MissingMethodException>(String::NewFromUTF8("Cannot create an instance of an interface.")));
        if (klass->HasFlag(kScriptClassAbstract))
            Raise(New<MissingMethodException>(String::NewFromUTF8("Cannot create an abstract class.")));
        Ref<ScriptObject> object = Ref<ScriptObject>::FromObject(NewObjectWithoutConstructor(klass));
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        if (!object.IsNull() && metadata != nullptr && metadata->defaultConstructor != nullptr)
            metadata->defaultConstructor(object.GetObject());
        return object;
    }
}

ScriptObject* RunDefaultConstructor(ScriptObject* object)
{
    const ScriptClassMetadata* metadata = object != nullptr ? GetMetadata(object->GetClass()) : nullptr;
    if (metadata == nullptr || metadata->defaultConstructor == nullptr)
        return nullptr;
    try
    {
        metadata->defaultConstructor(object);
    }
    catch (...)
    {
        return ToScriptException();
    }
    return nullptr;
}

ScriptObject* NewObjectWithDefaultConstructor(const ScriptClass* klass, ScriptObject** exception)
{
    ScriptObject* thrown = nullptr;
    ScriptObject* object = nullptr;
    try
    {
        object = NewObjectWithoutConstructor(klass);
    }
    catch (...)
    {
        thrown = ToScriptException();
    }
    if (object != nullptr)
        thrown = RunDefaultConstructor(object);
    if (exception != nullptr)
        *exception = thrown;
    return thrown == nullptr ? object : nullptr;
}
