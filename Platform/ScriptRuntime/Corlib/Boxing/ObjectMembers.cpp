/*
 * Answers equality, hash code and text by choosing a rule from the class. The Object functions
 * take references and look inside boxes, while the Value functions take a class and a pointer to
 * bare data; they call each other, so a reference field inside a struct leads from ValueEquals
 * back to ObjectEquals. Overrides are found through a per-thread memo. Equality and hashing have
 * to choose matching rules for a class, or equal values could hash apart, so change them together.
 */
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Boxing/Enum.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/PrimitiveValues.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberFormatting.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptEnum.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"

// Drops the low 4 address bits and folds bits 36 and up into the low end. For 0x12345678A0 that is
// 0x2345678A ^ 0x1 = 0x2345678B.
int32_t IdentityHashCode(const ScriptObject* object)
{
    // The collector never moves objects, so the address is stable.
    const uintptr_t address = reinterpret_cast<uintptr_t>(object);
    return static_cast<int32_t>(static_cast<uint32_t>(address >> 4) ^ static_cast<uint32_t>(static_cast<uint64_t>(address) >> 36));
}

namespace
{
    // The numeric values also pick neighbouring memo slots in FindOverride.
    enum class Member
    {
        kEquals,
        kGetHashCode,
        kToString
    };

    const char* MemberName(Member member)
    {
        return member == Member::kEquals ? "Equals" : (member == Member::kGetHashCode ? "GetHashCode" : "ToString");
    }

    // The registered override of the member in klass or its bases, below
    // System.Object, System.ValueType and System.Enum (their own rules are
    // the defaults here).
    const ScriptMethodInfo* SearchOverride(const ScriptClass* klass, Member member)
    {
        const int32_t parameterCount = member == Member::kEquals ? 1 : 0;
        // The walk goes from the class towards its bases, so the most derived override wins.
        for (; klass != nullptr && klass != ScriptObject::StaticClass() && klass != GetValueTypeClass() && klass != GetEnumClass(); klass = klass->parent)
        {
            // Methods without an invoker cannot be called and are passed over. For Equals the
            // parameter must be exactly System.Object by value, because InvokeEquals passes an
            // object reference; an Equals taking the class's own type does not count.
            const ScriptMethodInfo* method = ScriptLookup::FindOwnMethod(klass, MemberName(member), parameterCount, 1);
            if (method != nullptr && method->invoker != nullptr &&
                (parameterCount == 0 || (method->parameters[0].type == ScriptObject::StaticClass() && !method->parameters[0].byRef)))
                return method;
        }
        return nullptr;
    }

    // The search's answers for the classes this thread met last, each
    // valid while no method has been registered since: hashing and
    // comparing objects (every keyed collection) then skips the walk by
    // name through the class chain.
    struct OverrideMemo
    {
        const ScriptClass* klass = nullptr;
        Member member = Member::kEquals;
        uint32_t registrations = 0;
        const ScriptMethodInfo* method = nullptr;
    };
    // A fixed table bounds the memory per thread; classes that share a slot overwrite each other
    // and cost only a new search.
    constexpr size_t kOverrideMemoSize = 256;
    thread_local OverrideMemo t_OverrideMemo[kOverrideMemoSize];

    // A null answer is remembered too, so classes without an override also skip the walk. Being
    // thread-local, the table needs no lock.
    const ScriptMethodInfo* FindOverride(const ScriptClass* klass, Member member)
    {
        // Read before the search, so a method registered while it runs leaves the entry with an
        // old count and the next call searches again.
        const uint32_t registrations = ScriptLookup::GetMethodRegistrationCount();
        // Each class gets three consecutive slots, one per member: for a class at 0x1000, 256 * 3
        // = 768, so Equals, GetHashCode and ToString fall in slots 0, 1 and 2.
        const size_t slot = ((reinterpret_cast<uintptr_t>(klass) >> 4) * 3 + static_cast<size_t>(member)) % kOverrideMemoSize;
        OverrideMemo& memo = t_OverrideMemo[slot];
        if (memo.klass != klass || memo.member != member || memo.registrations != registrations)
            memo = { klass, member, registrations, SearchOverride(klass, member) };
        return memo.method;
    }

    // An invoker expects a value type's target to be its bare data, and a reference type's to be
    // the object itself.
    void* InvocationTarget(ScriptObject* object)
    {
        return object->GetClass()->IsValueType() ? static_cast<void*>(reinterpret_cast<char*>(object) + 16) : static_cast<void*>(object);
    }

    void* BoxedData(ScriptObject* object) { return reinterpret_cast<char*>(object) + 16; }

    size_t ValueSize(const ScriptClass* klass) { return static_cast<size_t>(klass->instanceSize - 16); }

    // The instance fields a value type registered; null when it has none.
    const dynamic_array<const ScriptFieldInfo*>* RegisteredFields(const ScriptClass* klass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        if (metadata == nullptr)
            return nullptr;
        for (const ScriptFieldInfo* field : metadata->fields)
            if ((field->attributes & kFieldStatic) == 0)
                return &metadata->fields;
        return nullptr;
    }

    // Offsets count from the start of a boxed object, while data points past its first 16 bytes:
    // offset 20 is byte 4 of the data.
    const void* FieldData(const void* data, const ScriptFieldInfo* field)
    {
        return static_cast<const char*>(data) + field->offset - 16;
    }

    ScriptObject* LoadReference(const void* data)
    {
        ScriptObject* object;
        memcpy(&object, data, sizeof(object));
        return object;
    }

    // Both pointers must hold a value of klass, since b is read with the type found for a. A class
    // that is no primitive gives false.
    bool PrimitiveDataEquals(const ScriptClass* klass, const void* a, const void* b)
    {
        bool equal = false;
        VisitPrimitive(klass, a, [&](auto left) {
            decltype(left) right;
            memcpy(&right, b, sizeof(right));
            equal = PrimitiveEquals(left, right);
        });
        return equal;
    }

    // FNV-1a: each byte is mixed in before the multiplication, so the order of the bytes matters.
    int32_t BytesHashCode(const void* data, size_t size)
    {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 16777619u;
        return static_cast<int32_t>(hash);
    }

    bool InvokeEquals(const ScriptMethodInfo* method, void* target, ScriptObject* other)
    {
        bool result = false;
        // The argument slot holds the reference itself, not a pointer to it; the invoker writes
        // its answer through the third parameter.
        void* args[] = {other};
        method->invoker(target, args, &result);
        return result;
    }

    // A value type without an Equals of its own, field by field.
    bool ValueTypeFieldsEqual(const ScriptClass* klass, const void* a, const void* b)
    {
        const dynamic_array<const ScriptFieldInfo*>* fields = RegisteredFields(klass);
        if (fields == nullptr)
            return memcmp(a, b, ValueSize(klass)) == 0;
        // Each field is compared by its own class's rules, so nested structs recurse and reference
        // fields may run their own Equals.
        for (const ScriptFieldInfo* field : *fields)
            if ((field->attributes & kFieldStatic) == 0 && !ValueEquals(field->type, FieldData(a, field), FieldData(b, field)))
                return false;
        return true;
    }

    int32_t ValueTypeFieldsHashCode(const ScriptClass* klass, const void* data)
    {
        const dynamic_array<const ScriptFieldInfo*>* fields = RegisteredFields(klass);
        if (fields == nullptr)
            return BytesHashCode(data, ValueSize(klass));
        uint32_t hash = 17;
        // Visits the same fields as ValueTypeFieldsEqual. Two int fields 1 and 2 give (17 * 31 +
        // 1) * 31 + 2 = 16370; the multiplication makes field order count.
        for (const ScriptFieldInfo* field : *fields)
            if ((field->attributes & kFieldStatic) == 0)
                hash = hash * 31u + static_cast<uint32_t>(ValueHashCode(field->type, FieldData(data, field)));
        return static_cast<int32_t>(hash);
    }
}

bool ValueEquals(const ScriptClass* klass, const void* a, const void* b)
{
    if (!klass->IsValueType())
        return ObjectEquals(Ref<ScriptObject>::FromObject(LoadReference(a)), Ref<ScriptObject>::FromObject(LoadReference(b)));
    if (klass->HasFlag(kScriptClassPrimitive))
        return PrimitiveDataEquals(klass, a, b);
    if (ScriptLookup::IsEnum(klass))
        return memcmp(a, b, ValueSize(klass)) == 0;
    // The override takes an object, so b is copied into a new box, while a is passed in place
    // without a copy. Each such comparison therefore allocates.
    if (const ScriptMethodInfo* method = FindOverride(klass, Member::kEquals))
    {
        Ref<ScriptObject> other = Ref<ScriptObject>::FromObject(NewObjectWithoutConstructor(klass));
        memcpy(BoxedData(other.GetObject()), b, ValueSize(klass));
        return InvokeEquals(method, const_cast<void*>(a), other.GetObject());
    }
    return ValueTypeFieldsEqual(klass, a, b);
}

int32_t ValueHashCode(const ScriptClass* klass, const void* data)
{
    if (!klass->IsValueType())
    {
        ScriptObject* object = LoadReference(data);
        // A null reference hashes as 0, so structs and arrays with null members can be hashed
        // without raising.
        return object != nullptr ? ObjectGetHashCode(Ref<ScriptObject>::FromObject(object)) : 0;
    }
    int32_t hash = 0;
    if (VisitPrimitive(klass, data, [&](auto value) { hash = PrimitiveHashCode(value); }))
        return hash;
    // An enum's class is not a primitive class, so VisitPrimitive declined it above; going through
    // the base type makes an enum hash like its number.
    if (ScriptLookup::IsEnum(klass))
        return ValueHashCode(ScriptLookup::GetEnumBaseType(klass), data);
    if (const ScriptMethodInfo* method = FindOverride(klass, Member::kGetHashCode))
    {
        method->invoker(const_cast<void*>(data), nullptr, &hash);
        return hash;
    }
    return ValueTypeFieldsHashCode(klass, data);
}

bool ObjectEquals(const Ref<ScriptObject>& a, const Ref<ScriptObject>& b)
{
    // Identity is settled before any override runs, so an object always equals itself here,
    // whatever its own Equals would say. This also covers two nulls.
    if (a.GetObject() == b.GetObject())
        return true;
    if (a.IsNull() || b.IsNull())
        return false;
    return ObjectInstanceEquals(a, b);
}

bool ObjectInstanceEquals(const Ref<ScriptObject>& a, const Ref<ScriptObject>& b)
{
    ScriptObject* object = a.operator->();
    const ScriptClass* klass = object->GetClass();
    const bool sameClass = !b.IsNull() && b.GetObject()->GetClass() == klass;
    // Tested before the override search, so a method registered on a primitive or enum is not
    // consulted. sameClass must come first: it keeps BoxedData from being applied to a null b.
    if (klass->HasFlag(kScriptClassPrimitive) || ScriptLookup::IsEnum(klass))
        return sameClass && ValueEquals(klass, BoxedData(object), BoxedData(b.GetObject()));
    // The override receives b unchecked, so it has to deal with null and with other classes
    // itself.
    if (const ScriptMethodInfo* method = FindOverride(klass, Member::kEquals))
        return InvokeEquals(method, InvocationTarget(object), b.GetObject());
    if (klass->IsValueType())
        return sameClass && ValueTypeFieldsEqual(klass, BoxedData(object), BoxedData(b.GetObject()));
    return ScriptObjectsEqual(object, b.GetObject());
}

int32_t ObjectGetHashCode(const Ref<ScriptObject>& object)
{
    ScriptObject* target = object.operator->();
    const ScriptClass* klass = target->GetClass();
    // Boxes share ValueHashCode with bare data, so a boxed value and the same value in a field or
    // array hash alike.
    if (klass->IsValueType())
        return ValueHashCode(klass, BoxedData(target));
    if (const ScriptMethodInfo* method = FindOverride(klass, Member::kGetHashCode))
    {
        int32_t hash = 0;
        method->invoker(target, nullptr, &hash);
        return hash;
    }
    if (klass->HasFlag(kScriptClassString))
        return Strings::GetHashCode(Ref<String>::FromObject(target));
    return IdentityHashCode(target);
}

Ref<String> ObjectToString(const Ref<ScriptObject>& object)
{
    ScriptObject* target = object.operator->();
    const ScriptClass* klass = target->GetClass();
    if (klass->HasFlag(kScriptClassString))
        return Ref<String>::FromObject(target);
    // bool and char16_t must be answered before VisitPrimitive: its visitor writes nothing for
    // them yet would report success, giving an empty string.
    if (klass == GetPrimitiveClass<bool>())
        return String::NewFromUTF8(*static_cast<bool*>(BoxedData(target)) ? "True" : "False");
    if (klass == GetPrimitiveClass<char16_t>())
        return String::NewFromUTF16(static_cast<uint16_t*>(BoxedData(target)), 1);
    TextBuffer out;
    if (VisitPrimitive(klass, BoxedData(target), [&](auto value) {
            if constexpr (!std::is_same_v<decltype(value), bool> && !std::is_same_v<decltype(value), char16_t>)
                FormatNumber(out, value, NumberFormat());
        }))
        return out.ToString();
    if (ScriptLookup::IsEnum(klass))
        return Enum::ToString(object);
    if (const ScriptMethodInfo* method = FindOverride(klass, Member::kToString))
    {
        // ToString returns a reference, so the invoker fills an object pointer here, where
        // GetHashCode fills an int32_t.
        ScriptObject* result = nullptr;
        method->invoker(InvocationTarget(target), nullptr, &result);
        return Ref<String>::FromObject(result);
    }
    return String::NewFromUTF8(ScriptLookup::GetTypeName(klass).c_str());
}
