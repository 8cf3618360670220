/*
 * Raises script exceptions by namespace and name, with messages formatted in a fixed buffer on the
 * stack. The variadic raises share one macro: it formats into a MessageBuffer, which FitUTF8 cuts
 * to size, and then hands the text to the runtime's raise. That last call does not return, so
 * whatever has to be finished comes before it.
 */
#include "Runtime/Mono/ScriptingExceptions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
    bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

    // The formatted message in a buffer of the message capacity, cut at the
    // last whole UTF-8 character: a cut character would make the runtime
    // refuse the whole text.
    struct MessageBuffer
    {
        char text[Scripting::kExceptionMessageCapacity];

        MessageBuffer(const char* format, va_list arguments)
        {
            // vsnprintf returns the length the full text would have had, so 6000 signals a cut and
            // FitUTF8 then keeps at most 5119 bytes. A negative result means failure and gives an
            // empty message.
            const int written = vsnprintf(text, sizeof(text), format != nullptr ? format : "", arguments);
            text[Scripting::FitUTF8(text, written < 0 ? 0 : static_cast<size_t>(written), sizeof(text))] = '\0';
        }
    };
}

namespace Scripting
{
    size_t FitUTF8(const char* text, size_t length, size_t capacity)
    {
        if (capacity == 0)
            return 0;
        if (length < capacity)
            return length;
        // With capacity 6 and "abcdé" (6 bytes) cut is 5, in the middle of the é that starts at 4;
        // 4 + 2 > 5, so the result is 4. For "abcéx" the é ends exactly at 5, and 5 is kept.
        size_t cut = capacity - 1;
        // The lead byte of the last character before the cut.
        size_t lead = cut;
        while (lead > 0 && IsContinuationByte(text[lead - 1]))
            --lead;
        if (lead == 0)
            return cut;
        --lead;
        const unsigned char first = static_cast<unsigned char>(text[lead]);
        const size_t characterLength = first >= 0xF0u ? 4 : first >= 0xE0u ? 3 : first >= 0xC0u ? 2 : 1;
        return lead + characterLength > cut ? lead : cut;
    }

// A macro because va_start has to run in the variadic function itself and name its last parameter,
// format.
#define TARVO_RAISE_FORMATTED(nameSpace, name) \
    va_list arguments; \
    va_start(arguments, format); \
    const MessageBuffer message(format, arguments); \
    va_end(arguments); \
    ::RaiseExceptionByName(nameSpace, name, message.text)

    void RaiseExceptionFromName(const char* nameSpace, const char* name, const char* format, ...) { TARVO_RAISE_FORMATTED(nameSpace, name); }
    void RaiseNullException(const char* format, ...) { TARVO_RAISE_FORMATTED("System", "NullReferenceException"); }
    void RaiseArgumentException(const char* format, ...) { TARVO_RAISE_FORMATTED("System", "ArgumentException"); }
    void RaiseInvalidOperationException(const char* format, ...) { TARVO_RAISE_FORMATTED("System", "InvalidOperationException"); }
    void RaiseTarvoException(const char* format, ...) { TARVO_RAISE_FORMATTED("TarvoEngine", "TarvoException"); }
#undef TARVO_RAISE_FORMATTED

    // Without the :: this would call itself without end.
    void RaiseArgumentNullException(const char* parameter) { ::RaiseArgumentNullException(parameter); }

    void RaiseNullReferenceForWrapper(ScriptingObjectPtr wrapper)
    {
        (void)wrapper;
        ::RaiseExceptionByName("System", "NullReferenceException", "");
    }

    core::string FormatUnsupportedEnumTypeError(const ScriptFieldInfo& field)
    {
        const core::string typeName = ScriptLookup::GetTypeName(field.type);
        return Format("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName.c_str(), field.name,
            field.declaringClass != nullptr ? field.declaringClass->name : "");
    }
}
