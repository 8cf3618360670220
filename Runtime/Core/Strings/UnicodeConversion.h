#pragma once
// Lenient conversion between UTF-8 and UTF-16. Only the basic multilingual
// plane is produced from UTF-8: code points above U+FFFF become U+FFFD.
#include <cstddef>
#include <cstdint>

// output holds at least byteLength units. Input ending inside a sequence
// converts the complete part and succeeds; an ill-formed sequence fails with
// *outUnitCount 0.
bool UTF8ToUTF16(const char* bytes, size_t byteLength, uint16_t* output, size_t* outUnitCount);

// output holds at least 4 bytes per unit. A surrogate pair forms one code
// point, a lone surrogate is encoded as itself. Never fails.
bool UTF16ToUTF8(const uint16_t* units, size_t unitCount, char* output, size_t* outByteCount);
