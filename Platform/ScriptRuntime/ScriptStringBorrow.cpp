/*
 * Lends a script string's units to a UTF16String, treating a null reference as zero units.
 */
#include "Platform/ScriptRuntime/ScriptStringBorrow.h"

void BorrowScriptString(UTF16String& target, const Ref<String>& string)
{
    if (string.IsNull())
        target.BorrowUnits(nullptr, 0);
    else
        target.BorrowUnits(string->GetChars(), string->GetLength());
}
