#pragma once

// '0'-'9', 'a'-'f' or 'A'-'F': text from outside is checked with this before
// HexStringToBytes, which does not validate.
inline bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
