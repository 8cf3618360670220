/*
 * Tells Boolean fields from Byte fields by class identity and reads strings whose stored type must
 * match exactly, for the built-in field transfers.
 */
#include "Runtime/Scripting/ScriptBuiltinTransfer.h"

namespace ScriptBuiltinTransfer
{
    bool IsBooleanClass(const ScriptClass* klass)
    {
        return klass != nullptr && klass == GetCorlibScriptClasses().boolean;
    }

    bool SafeReadExactString(SafeReader& reader, core::string& text, const char* name)
    {
        ConversionFunction conversion = nullptr;
        const int result = reader.BeginField(name, "string", &conversion, false);
        if (result == kSafeReadAbsent)
            return false;
        const bool read = result != kSafeReadTypeMismatch || conversion != nullptr;
        if (result != kSafeReadTypeMismatch)
            SerializeTraits<core::string>::Transfer(text, reader);
        else if (conversion != nullptr)
            conversion(&text, reader);
        // A mismatch without a conversion leaves text as it was, yet the opened field must still
        // be closed.
        reader.EndField();
        return read;
    }
}
