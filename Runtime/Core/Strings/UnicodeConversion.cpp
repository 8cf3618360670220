/*
 * Converts between UTF-8 and UTF-16 in one pass, writing into buffers the caller has sized and
 * adding no terminator. From UTF-8, the lead byte gives the sequence length, which is checked
 * against the remaining input before the sequence is validated and decoded. That order keeps
 * validation inside the input and decoding within four bytes. Towards UTF-8, surrogate pairs are
 * joined before the code point is encoded.
 */
#include "Runtime/Core/Strings/UnicodeConversion.h"

namespace
{
    const uint32_t kReplacementCharacter = 0xFFFD;

    // Trailing bytes announced by a lead byte; stray continuation bytes
    // (0x80-0xBF) announce none and are refused as ill formed.
    size_t GetTrailingByteCount(uint8_t lead)
    {
        // ASCII bytes take this path too; IsWellFormed tells them from stray continuation bytes.
        if (lead < 0xC0)
            return 0;
        if (lead < 0xE0)
            return 1;
        if (lead < 0xF0)
            return 2;
        if (lead < 0xF8)
            return 3;
        // Five- and six-byte forms are counted although IsWellFormed refuses them, so "A\xFC"
        // counts as cut short and still gives "A".
        if (lead < 0xFC)
            return 4;
        return 5;
    }

    // Reads trailing bytes after the lead, so the caller must have checked that they exist.
    bool IsWellFormed(const uint8_t* sequence, size_t trailing)
    {
        const uint8_t lead = sequence[0];
        // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only code points
        // beyond U+10FFFF.
        if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4))
            return false;
        for (size_t i = 1; i <= trailing; ++i)
            if (sequence[i] < 0x80 || sequence[i] > 0xBF)
                return false;
        // Overlong forms, surrogates and code points above U+10FFFF.
        switch (lead)
        {
            case 0xE0: return sequence[1] >= 0xA0;
            case 0xED: return sequence[1] < 0xA0;
            case 0xF0: return sequence[1] >= 0x90;
            case 0xF4: return sequence[1] < 0x90;
            default: return true;
        }
    }

    uint32_t Decode(const uint8_t* sequence, size_t trailing)
    {
        // Indexed by the trailing count. The table ends at 3, which relies on IsWellFormed having
        // refused longer forms. For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
        static const uint8_t kLeadMask[] = { 0x7F, 0x1F, 0x0F, 0x07 };
        uint32_t codePoint = sequence[0] & kLeadMask[trailing];
        for (size_t i = 1; i <= trailing; ++i)
            codePoint = (codePoint << 6) | (sequence[i] & 0x3F);
        return codePoint;
    }

    bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
    bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

    size_t Encode(uint32_t codePoint, char* output)
    {
        if (codePoint < 0x80)
        {
            output[0] = char(codePoint);
            return 1;
        }
        static const uint8_t kLeadMark[] = { 0, 0, 0xC0, 0xE0, 0xF0 };
        const size_t length = codePoint < 0x800 ? 2 : (codePoint < 0x10000 ? 3 : 4);
        // Filled from the back, six bits at a time, until only the lead's bits remain: 0x20AC
        // gives AC, then 82, then E2.
        for (size_t i = length - 1; i > 0; --i)
        {
            output[i] = char(0x80 | (codePoint & 0x3F));
            codePoint >>= 6;
        }
        output[0] = char(kLeadMark[length] | codePoint);
        return length;
    }
}

bool UTF8ToUTF16(const char* bytes, size_t byteLength, uint16_t* output, size_t* outUnitCount)
{
    const uint8_t* input = reinterpret_cast<const uint8_t*>(bytes);
    size_t written = 0;
    size_t position = 0;
    while (position < byteLength)
    {
        const size_t trailing = GetTrailingByteCount(input[position]);
        // The remaining length includes the lead byte, so a sequence fits only if trailing is
        // smaller.
        if (trailing >= byteLength - position)
            break;
        if (!IsWellFormed(input + position, trailing))
        {
            *outUnitCount = 0;
            return false;
        }
        const uint32_t codePoint = Decode(input + position, trailing);
        const bool outsideOneUnit = codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF);
        output[written++] = uint16_t(outsideOneUnit ? kReplacementCharacter : codePoint);
        position += trailing + 1;
    }
    *outUnitCount = written;
    return true;
}

bool UTF16ToUTF8(const uint16_t* units, size_t unitCount, char* output, size_t* outByteCount)
{
    size_t written = 0;
    for (size_t i = 0; i < unitCount; ++i)
    {
        uint32_t codePoint = units[i];
        // The bound comes before the look at the next unit, so a high surrogate at the end is not
        // read past.
        if (IsHighSurrogate(codePoint) && i + 1 < unitCount && IsLowSurrogate(units[i + 1]))
        {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        written += Encode(codePoint, output + written);
    }
    *outByteCount = written;
    return true;
}
