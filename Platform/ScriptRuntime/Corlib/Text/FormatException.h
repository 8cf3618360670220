#pragma once
// System.FormatException and the two texts the formatting and parsing code
// raises it with.
#include <source_location>
#include "Platform/ScriptRuntime/ScriptExceptions.h"

class FormatException : public SystemException
{
    TARVO_CLASS_NAMED(FormatException, SystemException, "FormatException", "System", kCorlibImageName)
public:
    FormatException() { SetHResult(static_cast<int32_t>(0x80131537u)); }
};

// "Input string was not in a correct format."
[[noreturn]] void RaiseFormatException(const std::source_location& site = std::source_location::current());
// "Format specifier was invalid."
[[noreturn]] void RaiseFormatSpecifierException(const std::source_location& site = std::source_location::current());
