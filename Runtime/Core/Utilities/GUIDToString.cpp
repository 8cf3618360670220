#include "Runtime/Core/Utilities/GUIDToString.h"

core::string GUIDToString(const uint32_t words[4])
{
    static const char kDigits[] = "0123456789abcdef";
    char text[32];
    for (int word = 0; word < 4; ++word)
    {
        for (int nibble = 0; nibble < 8; ++nibble)
            text[word * 8 + nibble] = kDigits[(words[word] >> (4 * nibble)) & 0xF];
    }
    return core::string(text, sizeof(text), kMemString);
}
