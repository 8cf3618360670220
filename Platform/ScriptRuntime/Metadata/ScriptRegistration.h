#pragma once
// Registration of script classes into an image, from one explicit function
// per module (RegisterXxxScriptClasses):
//
//   void RegisterGameScriptClasses(ScriptRegistration& r)
//   {
//       r.Class<Turret>("Game", "Turret").Parent<MonoBehaviour>().Serializable().Implements<IDamageable>()
//        .Field("fireRate", &Turret::fireRate, kFieldPublic)
//        .Field("muzzle", &Turret::muzzle, kFieldPrivate, SerializeField{}, FormerlySerializedAs{"gun"})
//        .Method<&Turret::Update>("Update").Method<&Turret::Fire>("Fire");
//   }
//
// Register a parent before its subclasses, fields in declaration order. A
// refusal (parent not registered, field offsets not increasing, the object
// start not at the script base) is logged as an error naming the class and
// counted; start-up treats any error as fatal.
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptInvokerHook.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMessageMethods.h"
#include "Platform/ScriptRuntime/Metadata/ScriptSignature.h"

class ScriptRegistration;

template<class M>
struct ScriptMemberPointer;

template<class U, class C>
struct ScriptMemberPointer<U C::*>
{
    using Value = U;
    using Class = C;
};

// Non-template steps of registration; each logs its refusals.
namespace ScriptRegistrationSteps
{
    // Null when refused.
    ScriptClassMetadata* BeginClass(ScriptRegistration& r, const ScriptClass* klass, const char* nameSpace, const char* name, bool objectStartAtBase);
    void SetDeclaringClass(ScriptRegistration& r, ScriptClassMetadata* metadata, const ScriptClass* outer);
    void CheckImplements(ScriptRegistration& r, ScriptClassMetadata* metadata, const ScriptClass* interfaceClass);
    ScriptFieldInfo* NewField(ScriptClassMetadata* metadata, const char* name, const ScriptClass* type, uint32_t attributes);
    // Checks the offset against the previous instance field and appends;
    // a refused field is freed.
    void AddField(ScriptRegistration& r, ScriptClassMetadata* metadata, ScriptFieldInfo* field);
    ScriptMethodInfo* NewMethod(ScriptClassMetadata* metadata, const char* name, uint32_t attributes);
    void AddMethod(ScriptClassMetadata* metadata, ScriptMethodInfo* method);
    void AddAttribute(ScriptAttributeList& list, const ScriptAttributeRecord* record);
    void AddEnumValue(ScriptClassMetadata* metadata, const char* name, int64_t value);
}

template<class T>
class ScriptClassBuilder
{
public:
    ScriptClassBuilder(ScriptRegistration& registration, ScriptClassMetadata* metadata)
        : m_Registration(registration), m_Metadata(metadata) {}

    // Null when the class was refused; every further step is then skipped.
    ScriptClassMetadata* GetMetadata() const { return m_Metadata; }

    template<class P>
    ScriptClassBuilder& Parent()
    {
        static_assert(std::is_same_v<typename T::Super, P>, "the registered parent is the class's script base");
        return *this;
    }

    ScriptClassBuilder& Serializable() { return AddTypeAttributes(kTypeSerializable); }
    ScriptClassBuilder& Sealed() { return AddTypeAttributes(kTypeSealed); }

    template<class I>
    ScriptClassBuilder& Implements()
    {
        static_assert(std::is_base_of_v<I, T>, "an implemented interface is a base of the class");
        if (m_Metadata != nullptr)
            ScriptRegistrationSteps::CheckImplements(m_Registration, m_Metadata, I::StaticClass());
        return *this;
    }

    // A nested class: the outer class is registered first.
    template<class Outer>
    ScriptClassBuilder& DeclaredIn()
    {
        if (m_Metadata != nullptr)
            ScriptRegistrationSteps::SetDeclaringClass(m_Registration, m_Metadata, ScriptClassOf<Outer>());
        return *this;
    }

    template<ScriptAttributeTag... A>
    ScriptClassBuilder& Attributes(const A&... tags)
    {
        if (m_Metadata != nullptr)
            (ScriptRegistrationSteps::AddAttribute(m_Metadata->customAttributes, MakeScriptAttributeRecord(tags)), ...);
        return *this;
    }

    // An instance field (FieldAttributes access and flags, then attribute tags).
    template<class M, ScriptAttributeTag... A>
        requires std::is_member_object_pointer_v<M>
    ScriptClassBuilder& Field(const char* name, M member, uint32_t attributes, const A&... tags)
    {
        using Member = ScriptMemberPointer<M>;
        static_assert(std::is_base_of_v<typename Member::Class, T>, "the field is a member of the class");
        if (m_Metadata == nullptr)
            return *this;
        ScriptFieldInfo* field = ScriptRegistrationSteps::NewField(m_Metadata, name, ScriptTypeTraits<typename Member::Value>::Class(), attributes & ~kFieldStatic);
        field->offset = OffsetOf<typename Member::Value>(member);
        AddFieldAttributes(field, tags...);
        ScriptRegistrationSteps::AddField(m_Registration, m_Metadata, field);
        return *this;
    }

    // A static field: its variable (Static is added to the attributes).
    template<class U, ScriptAttributeTag... A>
        requires(!std::is_function_v<U>)
    ScriptClassBuilder& Field(const char* name, U* variable, uint32_t attributes, const A&... tags)
    {
        if (m_Metadata == nullptr)
            return *this;
        ScriptFieldInfo* field = ScriptRegistrationSteps::NewField(m_Metadata, name, ScriptTypeTraits<U>::Class(), attributes | kFieldStatic);
        field->staticAddress = variable;
        AddFieldAttributes(field, tags...);
        ScriptRegistrationSteps::AddField(m_Registration, m_Metadata, field);
        return *this;
    }

    // A member function (instance) or function (static) of the class.
    template<auto M, ScriptAttributeTag... A>
    ScriptClassBuilder& Method(const char* name, uint32_t access = kMethodPublic, const A&... tags)
    {
        using Signature = ScriptSignature<decltype(M)>;
        if constexpr (!Signature::kStatic)
            static_assert(std::is_base_of_v<typename Signature::Class, T>, "the method is a member of the class");
        if (m_Metadata == nullptr)
            return *this;
        ScriptMethodInfo* method = ScriptRegistrationSteps::NewMethod(m_Metadata, name, (access & kMethodAccessMask) | (Signature::kStatic ? kMethodStatic : 0u));
        Signature::Describe(*method);
        method->invoker = GetScriptInvoker<M>();
        (ScriptRegistrationSteps::AddAttribute(method->customAttributes, MakeScriptAttributeRecord(tags)), ...);
        ScriptRegistrationSteps::AddMethod(m_Metadata, method);
        return *this;
    }

    // A Ref member that is no script field (a native cache): exempt from the
    // serializable-member check (CheckSerializableReferenceMembers).
    template<class M>
        requires std::is_member_object_pointer_v<M>
    ScriptClassBuilder& NotSerialized(M member)
    {
        static_assert(std::is_base_of_v<typename ScriptMemberPointer<M>::Class, T>, "the member is a member of the class");
        if (m_Metadata != nullptr)
            m_Metadata->unregisteredReferenceOffsets.push_back(OffsetOf<typename ScriptMemberPointer<M>::Value>(member));
        return *this;
    }

    // Registers every well-known message method (ScriptMessageMethods.h)
    // that the class itself declares, under its own name; those of bases
    // are registered with the bases. The methods must be accessible here.
    ScriptClassBuilder& MessageMethods()
    {
#define TARVO_REGISTER_MESSAGE_METHOD(N) \
        if constexpr (requires { &T::N; }) \
            if constexpr (ScriptMessageMethods::DeclaredBy<T, decltype(&T::N)>) \
                Method<&T::N>(#N);
        TARVO_SCRIPT_MESSAGE_METHODS(TARVO_REGISTER_MESSAGE_METHOD)
#undef TARVO_REGISTER_MESSAGE_METHOD
        return *this;
    }

    // Enums: a named value, in declaration order.
    ScriptClassBuilder& Value(const char* name, T value)
        requires std::is_enum_v<T>
    {
        if (m_Metadata != nullptr)
            ScriptRegistrationSteps::AddEnumValue(m_Metadata, name, static_cast<int64_t>(value));
        return *this;
    }

private:
    static constexpr bool kIsValueType = !std::is_base_of_v<ScriptObject, T> && !std::is_enum_v<T>;

    ScriptClassBuilder& AddTypeAttributes(uint32_t attributes)
    {
        if (m_Metadata != nullptr)
            m_Metadata->typeAttributes |= attributes;
        return *this;
    }

    template<class... A>
    void AddFieldAttributes(ScriptFieldInfo* field, const A&... tags)
    {
        (ScriptRegistrationSteps::AddAttribute(field->customAttributes, MakeScriptAttributeRecord(tags)), ...);
    }

    // From the object start; a value type's fields count as boxed.
    template<class U, class M>
    static int32_t OffsetOf(M member)
    {
        alignas(T) unsigned char storage[sizeof(T)];
        const T* object = reinterpret_cast<const T*>(storage);
        const ptrdiff_t offset = reinterpret_cast<const unsigned char*>(&(object->*member)) - storage;
        return static_cast<int32_t>(offset) + (kIsValueType ? 16 : 0);
    }

    ScriptRegistration& m_Registration;
    ScriptClassMetadata* m_Metadata;
};

// Field and method registration that takes the script name from the member
// itself, so the two cannot drift apart:
//   r.Class<Turret>("Game", "Turret").TARVO_FIELD(Turret, fireRate, kFieldPublic).TARVO_METHOD(Turret, Fire)
#define TARVO_FIELD(Class, member, ...) Field(#member, &Class::member, __VA_ARGS__)
#define TARVO_METHOD(Class, method, ...) Method<&Class::method>(#method __VA_OPT__(,) __VA_ARGS__)

// The start-up check (debug builds and tests): every Ref member of a class
// registered as serializable is a registered field or marked NotSerialized.
// Reports each other one naming the class, the member's offset and the
// registered field before it (C++ gives an unregistered member no name);
// returns how many were reported.
int32_t CheckSerializableReferenceMembers();

class ScriptRegistration
{
public:
    // Registers into the image of that file name ("TarvoEngine.dll").
    explicit ScriptRegistration(const char* imageFileName);

    ScriptImage& GetImage() { return *m_Image; }
    int32_t GetErrorCount() const { return m_ErrorCount; }
    // Logs a refusal naming the class and counts it.
    void Refuse(const char* nameSpace, const char* name, const char* reason);

    // A class, interface, value type (TARVO_STRUCT) or enum.
    template<class T>
    ScriptClassBuilder<T> Class(const char* nameSpace, const char* name)
    {
        ScriptClassMetadata* metadata = ScriptRegistrationSteps::BeginClass(*this, ScriptTypeTraits<T>::Class(), nameSpace, name, ObjectStartAtBase<T>());
        if constexpr (std::is_base_of_v<ScriptObject, T> && ScriptConstruction::VisibleDefaultCtor<T>)
            if (metadata != nullptr)
                metadata->defaultConstructor = &ScriptConstruction::RunDefaultConstructor<T>;
        return ScriptClassBuilder<T>(*this, metadata);
    }

    // A class without a C++ type of its own (System.ValueType, System.Void).
    ScriptClassMetadata* RegisterClass(const ScriptClass* klass, const char* nameSpace, const char* name);

    // A generic type definition "name`arity". Shared, when given, is the C++
    // instance run-time instantiation uses for reference-type arguments.
    const ScriptClass* GenericDefinition(const char* nameSpace, const char* name, int32_t arity, uint32_t typeAttributes = 0,
        const ScriptClass* (*shared)() = nullptr);

private:
    template<class T>
    static bool ObjectStartAtBase()
    {
        if constexpr (std::is_base_of_v<ScriptObject, T>)
        {
            alignas(T) unsigned char storage[sizeof(T)];
            T* object = reinterpret_cast<T*>(storage);
            return static_cast<void*>(static_cast<ScriptObject*>(object)) == static_cast<void*>(object);
        }
        return true;
    }

    ScriptImage* m_Image;
    int32_t m_ErrorCount;
};
