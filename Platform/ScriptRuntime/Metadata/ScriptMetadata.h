#pragma once
// The metadata of registered script classes: the records the bridge, the
// script data serializer and reflection read. Everything here is written by
// the registration functions at start-up (lazily made generic instances under
// a lock) and read without locks afterwards; records are never freed.
#include <atomic>
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Platform/ScriptRuntime/ScriptHandles.h"

class ScriptImage;
struct TypeRecord;

// ECMA-335 TypeAttributes the runtime records.
enum ScriptTypeAttributes : uint32_t
{
    kTypeInterface = 0x20,
    kTypeAbstract = 0x80,
    kTypeSealed = 0x100,
    kTypeSerializable = 0x2000
};

// ECMA-335 FieldAttributes: the access is flags & kFieldAccessMask.
enum ScriptFieldAttributes : uint32_t
{
    kFieldAccessMask = 0x7,
    kFieldPrivate = 0x1,
    kFieldFamily = 0x4,
    kFieldPublic = 0x6,
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldLiteral = 0x40,
    kFieldNotSerialized = 0x80
};

// ECMA-335 MethodAttributes: the access is flags & kMethodAccessMask.
enum ScriptMethodAttributes : uint32_t
{
    kMethodAccessMask = 0x7,
    kMethodPrivate = 0x1,
    kMethodFamily = 0x4,
    kMethodPublic = 0x6,
    kMethodStatic = 0x10
};

// ECMA-335 element types.
enum ScriptElementType : uint8_t
{
    kElementTypeVoid = 0x01,
    kElementTypeBoolean = 0x02,
    kElementTypeChar = 0x03,
    kElementTypeI1 = 0x04,
    kElementTypeU1 = 0x05,
    kElementTypeI2 = 0x06,
    kElementTypeU2 = 0x07,
    kElementTypeI4 = 0x08,
    kElementTypeU4 = 0x09,
    kElementTypeI8 = 0x0A,
    kElementTypeU8 = 0x0B,
    kElementTypeR4 = 0x0C,
    kElementTypeR8 = 0x0D,
    kElementTypeString = 0x0E,
    kElementTypeValueType = 0x11,
    kElementTypeClass = 0x12,
    kElementTypeGenericInstance = 0x15,
    kElementTypeIntPtr = 0x18,
    kElementTypeObject = 0x1C,
    kElementTypeSZArray = 0x1D
};

enum ScriptClassKind : uint8_t
{
    kScriptKindClass,
    kScriptKindInterface,
    kScriptKindValueType,
    kScriptKindEnum,
    kScriptKindGenericDefinition,
    kScriptKindGenericInstance,
    kScriptKindArray
};

enum ScriptAttributeArgumentKind : uint8_t
{
    kAttributeArgumentType,
    kAttributeArgumentFloat,
    kAttributeArgumentInt,
    kAttributeArgumentString,
    kAttributeArgumentBool,
    // An object argument: only its default, null, is written in registration.
    kAttributeArgumentObject
};

// A constructor argument or a named value of an attribute, as registration
// wrote it.
struct ScriptAttributeArgument
{
    ScriptAttributeArgumentKind kind = kAttributeArgumentObject;
    // Named values: the field or property; null for constructor arguments.
    const char* name = nullptr;
    const ScriptClass* type = nullptr; // kind Type (null: a null type)
    double number = 0;                 // kind Float
    int64_t integer = 0;               // kind Int (enums as their value)
    const char* text = nullptr;        // kind String, interned (null: a null string)
    bool flag = false;                 // kind Bool
};

typedef dynamic_array<ScriptAttributeArgument> ScriptAttributeArguments;

// A custom attribute on a class, field or method. Its script object is made
// on the first query and then kept by a strong handle.
struct ScriptAttributeRecord
{
    ScriptAttributeRecord(const ScriptClass* attributeClass, const char* text, void (*initialise)(ScriptObject*, const ScriptAttributeRecord&));

    const ScriptClass* attributeClass;
    // The one text argument some attributes carry (a former name); null when none.
    const char* text;
    // Constructor arguments in order, then named values in order.
    ScriptAttributeArguments arguments;
    ScriptAttributeArguments namedArguments;
    // Fills the fresh attribute object from the record; null when nothing to fill.
    void (*initialise)(ScriptObject* attribute, const ScriptAttributeRecord& record);
    mutable std::atomic<ScriptHandle> object;
};

typedef dynamic_array<const ScriptAttributeRecord*> ScriptAttributeList;

struct ScriptFieldInfo
{
    ScriptFieldInfo(const char* name, const ScriptClass* type, const ScriptClass* declaringClass, uint32_t attributes);

    const char* name;
    const ScriptClass* type;
    const ScriptClass* declaringClass;
    // From the object start (value types: as boxed); -1 for static fields.
    int32_t offset;
    // Static fields: the variable.
    void* staticAddress;
    uint32_t attributes; // ScriptFieldAttributes
    ScriptAttributeList customAttributes;
    // Former serialized names (FormerlySerializedAs), in registration order.
    dynamic_array<const char*> formerNames;
};

struct ScriptParameterInfo
{
    const ScriptClass* type;
    // ref/out: the argument is the caller's variable.
    bool byRef;
};

// How invocation calls a method. args[i] points at the value of a primitive,
// enum or struct parameter, is the object itself for a string, class, array
// or interface parameter, and is the caller's variable for ref/out; a
// value-type method's target is the data address. ret receives the result
// (a Ref's object pointer for reference results); null for void.
typedef void (*ScriptInvoker)(void* target, void** args, void* ret);

struct ScriptMethodInfo
{
    ScriptMethodInfo(const char* name, const ScriptClass* declaringClass, uint32_t attributes);

    const char* name;
    const ScriptClass* declaringClass;
    // The class System.Void for methods without a result.
    const ScriptClass* returnType;
    dynamic_array<ScriptParameterInfo> parameters;
    uint32_t attributes; // ScriptMethodAttributes
    ScriptAttributeList customAttributes;
    // Null until invocation supplies one for the method's signature.
    ScriptInvoker invoker;
    // The invoker again when the registered method takes no parameters and
    // returns nothing, else null: the per-frame messages of every behaviour
    // test this one word rather than the signature.
    ScriptInvoker voidInvoker;
    // The invoker again when the method's result needs no box (it has none,
    // or it is a reference), else null: the two calls of every coroutine
    // step test this one word rather than the result class.
    ScriptInvoker unboxedInvoker;

    // Sets voidInvoker and unboxedInvoker from the invoker, the parameters
    // and the result class, once those are in place.
    void DeriveInvokerWords();

    bool IsStatic() const { return (attributes & kMethodStatic) != 0; }
    int32_t GetParameterCount() const { return static_cast<int32_t>(parameters.size()); }
};

struct ScriptEnumValue
{
    const char* name;
    int64_t value;
};

struct ScriptClassMetadata
{
    ScriptClassMetadata(const ScriptClass* klass, ScriptClassKind kind);

    const ScriptClass* klass;
    // Null until the class is registered into an image.
    const ScriptImage* image;
    const ScriptClass* declaringClass;
    uint32_t typeAttributes; // ScriptTypeAttributes
    ScriptClassKind kind;
    // Enums: the underlying primitive class and the named values.
    const ScriptClass* enumBaseType;
    dynamic_array<ScriptEnumValue> enumValues;
    // Generic definitions: the number of type parameters. Instances: their
    // definition and arguments.
    int32_t genericArity;
    const ScriptClass* genericDefinition;
    dynamic_array<const ScriptClass*> genericArguments;
    // Definitions: the implementation run-time instantiation shares for
    // reference-type arguments; null when the definition offers none.
    const ScriptClass* sharedImplementation;
    // Own members in declaration order.
    dynamic_array<const ScriptFieldInfo*> fields;
    dynamic_array<const ScriptMethodInfo*> methods;
    dynamic_array<const ScriptClass*> nestedTypes;
    ScriptAttributeList customAttributes;
    // Ref members that are no script field (NotSerialized), by offset.
    dynamic_array<int32_t> unregisteredReferenceOffsets;
    // Runs the construction chain's parameterless Ctors; null when the class has none.
    void (*defaultConstructor)(ScriptObject* object);
    // The System.Type of the class, made on first use; a strong handle.
    mutable std::atomic<ScriptHandle> systemType;
    // The same object, read without the handle table's lock: the strong
    // handle keeps it for the runtime's life and the heap never moves it.
    mutable std::atomic<ScriptObject*> systemTypeObject;
    // The engine type that stands for the class (null: none), kept by the
    // engine beside the stamp of the maps it came from, so that every typed
    // component query reads it instead of looking it up; stamp 0: not kept.
    mutable std::atomic<uint64_t> engineTypeStamp;
    mutable std::atomic<const TypeRecord*> engineType;
};

// The metadata of a class; null for a class nobody registered.
inline const ScriptClassMetadata* GetMetadata(const ScriptClass* klass) { return klass != nullptr ? klass->metadata : nullptr; }
