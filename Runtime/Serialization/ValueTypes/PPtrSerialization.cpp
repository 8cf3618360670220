/*
 * Formats a reference's type name into the caller's buffer and hands that buffer back.
 */
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"

const char* FormatPPtrTypeString(char* buffer, size_t size, const char* className)
{
    snprintf(buffer, size, "PPtr<%s>", className);
    return buffer;
}
