#pragma once
// Raising script exceptions from bindings. None of the raises returns: each
// ends the current internal call by raising into the calling script, so a
// binding keeps its locks and buffers in RAII holders. Messages are
// printf-formatted and cut to kExceptionMessageCapacity bytes.
#include <cstddef>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingObjects.h"

struct ScriptFieldInfo;

namespace Scripting
{
    constexpr size_t kExceptionMessageCapacity = 5120;

    [[noreturn]] void RaiseExceptionFromName(const char* nameSpace, const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));
    [[noreturn]] void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    [[noreturn]] void RaiseInvalidOperationException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // "TarvoEngine.TarvoException" of the engine image.
    [[noreturn]] void RaiseTarvoException(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The runtime's argument-null exception naming the parameter.
    [[noreturn]] void RaiseArgumentNullException(const char* parameter);
    // A NullReferenceException with an empty message; the wrapper is not used.
    [[noreturn]] void RaiseNullReferenceForWrapper(ScriptingObjectPtr wrapper);

    // The value; NullReferenceException "(null)" when it is null.
    template<class T>
    T RequireNonNull(T value)
    {
        if (value == nullptr)
            RaiseNullException("(null)");
        return value;
    }

    // The length of the longest prefix of text (of length bytes) that fits in
    // capacity bytes with a terminating NUL and ends at a whole UTF-8
    // character.
    size_t FitUTF8(const char* text, size_t length, size_t capacity);

    // "Unsupported enum type '<type>' used for field '<field>' in class
    // '<declaring class>'".
    core::string FormatUnsupportedEnumTypeError(const ScriptFieldInfo& field);
}
