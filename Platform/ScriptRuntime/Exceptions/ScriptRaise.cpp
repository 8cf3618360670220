#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"

#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    // C++ catches by the thrown pointer's static type, so each exception
    // class the runtime knows is thrown as itself.
    template<class E>
    [[noreturn]] void RaiseAs(Exception* exception, const std::source_location& site)
    {
        Raise(Ref<E>::FromObject(exception), site);
    }

    struct KnownException
    {
        const ScriptClass* (*klass)();
        // Never returns.
        void (*raise)(Exception* exception, const std::source_location& site);
    };

    template<class E>
    constexpr KnownException Known() { return {&E::StaticClass, &RaiseAs<E>}; }

    // Most derived first, so that the walk up from a registered class meets
    // its nearest known base.
    constexpr KnownException kKnownExceptions[] = {
        Known<ArgumentNullException>(), Known<ArgumentOutOfRangeException>(), Known<ArgumentException>(),
        Known<OverflowException>(), Known<ArithmeticException>(), Known<NullReferenceException>(),
        Known<IndexOutOfRangeException>(), Known<InvalidCastException>(), Known<ArrayTypeMismatchException>(),
        Known<OutOfMemoryException>(), Known<InvalidOperationException>(), Known<MissingMethodException>(),
        Known<TypeInitializationException>(), Known<TargetParameterCountException>(), Known<SystemException>(),
        Known<Exception>()};

    const KnownException* FindKnown(const ScriptClass* klass)
    {
        for (const KnownException& known : kKnownExceptions)
        {
            if (known.klass() == klass)
                return &known;
        }
        return nullptr;
    }

    bool HasName(const ScriptClass* klass, const char* nameSpace, const char* name)
    {
        return strcmp(klass->nameSpace, nameSpace) == 0 && strcmp(klass->name, name) == 0;
    }

    // The runtime's own exception classes, then those registered in images.
    const ScriptClass* FindExceptionClass(const char* nameSpace, const char* name)
    {
        for (const KnownException& known : kKnownExceptions)
        {
            if (HasName(known.klass(), nameSpace, name))
                return known.klass();
        }
        for (const ScriptImage* image : ScriptImages::GetAll())
        {
            const ScriptClass* klass = image->FindClass(nameSpace, name);
            if (klass != nullptr && klass->IsSubclassOf(Exception::StaticClass(), false))
                return klass;
        }
        return nullptr;
    }
}

Ref<Exception> NewExceptionByName(const char* nameSpace, const char* name, const char* message)
{
    const ScriptClass* klass = FindExceptionClass(nameSpace != nullptr ? nameSpace : "", name != nullptr ? name : "");
    if (klass == nullptr)
    {
        const core::string text = core::string("No exception class ") + (nameSpace != nullptr ? nameSpace : "") + "." + (name != nullptr ? name : "");
        ErrorString(text.c_str());
        klass = Exception::StaticClass();
    }
    Ref<Exception> exception = Ref<Exception>::FromObject(NewObjectWithoutConstructor(klass));
    exception->SetMessage(String::NewFromUTF8(message));
    return exception;
}

void RaiseException(const Ref<Exception>& exception, const std::source_location& site)
{
    const ScriptClass* klass = exception->GetClass();
    const KnownException* known = FindKnown(klass);
    for (; known == nullptr; known = FindKnown(klass))
        klass = klass->parent;
    known->raise(exception.operator->(), site);
    __builtin_unreachable();
}

void RaiseExceptionByName(const char* nameSpace, const char* name, const char* message, const std::source_location& site)
{
    RaiseException(NewExceptionByName(nameSpace, name, message), site);
}

void RaiseArgumentNullException(const char* paramName, const std::source_location& site)
{
    const core::string message = core::string("Value cannot be null.\nParameter name: ") + (paramName != nullptr ? paramName : "");
    Raise(New<ArgumentNullException>(String::NewFromUTF8(message.c_str()), String::NewFromUTF8(paramName)), site);
}
