#include "Platform/ScriptRuntime/Corlib/Text/FormatException.h"

void RaiseFormatException(const std::source_location& site)
{
    Raise(New<FormatException>(String::NewFromUTF8("Input string was not in a correct format.")), site);
}

void RaiseFormatSpecifierException(const std::source_location& site)
{
    Raise(New<FormatException>(String::NewFromUTF8("Format specifier was invalid.")), site);
}
