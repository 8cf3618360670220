#include "Platform/ScriptRuntime/Metadata/CorlibRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionRegistration.h"
#include "Platform/ScriptRuntime/Corlib/System/SystemRegistration.h"
#include "Platform/ScriptRuntime/Corlib/Text/TextRegistration.h"
#include "Platform/ScriptRuntime/Exceptions/StackTrace.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"

namespace
{
    void RegisterValueTypes(ScriptRegistration& r)
    {
        r.RegisterClass(GetValueTypeClass(), "System", "ValueType");
        r.RegisterClass(GetEnumClass(), "System", "Enum");
        r.RegisterClass(GetVoidClass(), "System", "Void");
        r.Class<bool>("System", "Boolean");
        r.Class<char16_t>("System", "Char");
        r.Class<int8_t>("System", "SByte");
        r.Class<uint8_t>("System", "Byte");
        r.Class<int16_t>("System", "Int16");
        r.Class<uint16_t>("System", "UInt16");
        r.Class<int32_t>("System", "Int32");
        r.Class<uint32_t>("System", "UInt32");
        r.Class<int64_t>("System", "Int64");
        r.Class<uint64_t>("System", "UInt64");
        r.Class<float>("System", "Single");
        r.Class<double>("System", "Double");
        r.Class<ScriptIntPtr>("System", "IntPtr");
    }

    void RegisterExceptions(ScriptRegistration& r)
    {
        r.Class<Exception>("System", "Exception");
        r.Class<SystemException>("System", "SystemException");
        r.Class<NullReferenceException>("System", "NullReferenceException");
        r.Class<IndexOutOfRangeException>("System", "IndexOutOfRangeException");
        r.Class<InvalidCastException>("System", "InvalidCastException");
        r.Class<ArrayTypeMismatchException>("System", "ArrayTypeMismatchException");
        r.Class<ArithmeticException>("System", "ArithmeticException");
        r.Class<OverflowException>("System", "OverflowException");
        r.Class<OutOfMemoryException>("System", "OutOfMemoryException");
        r.Class<ArgumentException>("System", "ArgumentException");
        r.Class<ArgumentNullException>("System", "ArgumentNullException");
        r.Class<ArgumentOutOfRangeException>("System", "ArgumentOutOfRangeException");
        r.Class<InvalidOperationException>("System", "InvalidOperationException");
        r.Class<MissingMethodException>("System", "MissingMethodException");
        r.Class<TypeInitializationException>("System", "TypeInitializationException");
        r.Class<TargetParameterCountException>("System", "TargetParameterCountException");
        r.Class<TargetInvocationException>("System.Reflection", "TargetInvocationException");
    }
}

void RegisterCorlibScriptClasses()
{
    ScriptRegistration r(kCorlibImageName);
    r.Class<ScriptObject>("System", "Object");
    RegisterValueTypes(r);
    r.Class<String>("System", "String");
    r.Class<ArrayBase>("System", "Array");
    r.Class<Attribute>("System", "Attribute");
    r.Class<Type>("System", "Type");
    r.Class<MethodInfo>("System.Reflection", "MethodInfo");
    RegisterExceptions(r);
    r.Class<StackTrace>("System.Diagnostics", "StackTrace");
    RegisterCollectionScriptClasses(r);
    RegisterSystemScriptClasses(r);
    RegisterTextScriptClasses(r);
}
