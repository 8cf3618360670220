#pragma once
// UTF-16 text, converted from UTF-8 into storage of its own or borrowed from
// units someone else owns. An empty string holds no storage.
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"

class UTF16String
{
public:
    // A null or empty text gives an empty string. Ill-formed UTF-8 leaves
    // length 0 (see UTF8ToUTF16).
    explicit UTF16String(const char* utf8, MemoryLabel label = kMemUTF16String);
    UTF16String(const UTF16String& other, MemoryLabel label = kMemUTF16String);
    ~UTF16String();
    UTF16String& operator=(const UTF16String&) = delete;

    // Replaces the text with a copy of other's, under this string's label.
    void Assign(const UTF16String& other);
    // Frees owned text, then points at length units owned elsewhere (which
    // must outlive the use) without copying; null or no units give the
    // empty string. The script runtime's BorrowScriptString supplies a
    // script string's units here, so this core type needs no script types.
    void BorrowUnits(const uint16_t* units, int32_t length);

    const uint16_t* GetText() const { return m_Text; }
    int32_t GetLength() const { return m_Length; }
    bool OwnsText() const { return m_Owns; }
    MemoryLabel GetLabel() const { return m_Label; }

private:
    void CopyFrom(const UTF16String& other);
    void FreeOwnedText();

    uint16_t* m_Text;
    int32_t m_Length; // UTF-16 units
    bool m_Owns;
    MemoryLabel m_Label;
};
