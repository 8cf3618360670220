/*
 * Finds an exception class by namespace and name, makes an object of it and raises it.
 * RaiseExceptionByName passes through NewExceptionByName and RaiseException to Raise, while
 * RaiseArgumentNullException builds its known class directly. The site travels through each layer,
 * so the recorded place is the binding's call.
 */
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"

#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    // The runtime's own exception classes, found by name before any image.
    constexpr const ScriptClass* (*kKnownExceptions[])() = {
        &ArgumentNullException::StaticClass, &ArgumentOutOfRangeException::StaticClass, &ArgumentException::StaticClass,
        &OverflowException::StaticClass, &ArithmeticException::StaticClass, &NullReferenceException::StaticClass,
        &IndexOutOfRangeException::StaticClass, &InvalidCastException::StaticClass, &ArrayTypeMismatchException::StaticClass,
        &OutOfMemoryException::StaticClass, &InvalidOperationException::StaticClass, &MissingMethodException::StaticClass,
        &TypeInitializationException::StaticClass, &TargetParameterCountException::StaticClass, &SystemException::StaticClass,
        &Exception::StaticClass};

    // Both parts must match exactly, including case. strcmp needs non-null strings, which
    // NewExceptionByName ensures for the names it is asked for.
    bool HasName(const ScriptClass* klass, const char* nameSpace, const char* name)
    {
        return strcmp(klass->nameSpace, nameSpace) == 0 && strcmp(klass->name, name) == 0;
    }

    // The runtime's own exception classes, then those registered in images.
    const ScriptClass* FindExceptionClass(const char* nameSpace, const char* name)
    {
        for (const ScriptClass* (*known)() : kKnownExceptions)
        {
            if (HasName(known(), nameSpace, name))
                return known();
        }
        for (const ScriptImage* image : ScriptImages::GetAll())
        {
            const ScriptClass* klass = image->FindClass(nameSpace, name);
            // A class that has the right name but does not derive from Exception is passed over
            // and the next image is tried, because the caller uses the new object as an Exception.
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
        // For "Nowhere" and "NoSuchException" this reads "No exception class
        // Nowhere.NoSuchException"; with a null namespace the name starts with the dot.
        const core::string text = core::string("No exception class ") + (nameSpace != nullptr ? nameSpace : "") + "." + (name != nullptr ? name : "");
        ErrorString(text.c_str());
        klass = Exception::StaticClass();
    }
    Ref<Exception> exception = Ref<Exception>::FromObject(NewObjectWithoutConstructor(klass));
    // No constructor has taken the message, so it is set here.
    exception->SetMessage(String::NewFromUTF8(message));
    return exception;
}

void RaiseException(const Ref<Exception>& exception, const std::source_location& site)
{
    // Without the explicit site, Raise would record this line instead of the caller's.
    Raise(exception, site);
}

void RaiseExceptionByName(const char* nameSpace, const char* name, const char* message, const std::source_location& site)
{
    RaiseException(NewExceptionByName(nameSpace, name, message), site);
}

void RaiseArgumentNullException(const char* paramName, const std::source_location& site)
{
    // A null paramName leaves the text ending right after "Parameter name: ".
    const core::string message = core::string("Value cannot be null.\nParameter name: ") + (paramName != nullptr ? paramName : "");
    Raise(New<ArgumentNullException>(String::NewFromUTF8(message.c_str()), String::NewFromUTF8(paramName)), site);
}
