/*
 * Copies a text with its terminator into a 16-byte aligned block; allocation and release must keep
 * using the same memory label.
 */
#include "Runtime/Shaders/PropertyNames/InternedText.h"
#include "Runtime/Core/Memory/Memory.h"

char* CopyInternedText(const char* text)
{
    const size_t bytes = strlen(text) + 1;
    char* copy = static_cast<char*>(MallocWithLabel(bytes, 16, kMemShader, kAllocateOptionNone, __FILE__, __LINE__));
    if (copy != nullptr)
        memcpy(copy, text, bytes);
    return copy;
}

void FreeInternedText(char* text)
{
    FreeWithLabel(text, kMemShader);
}
