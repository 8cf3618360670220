#pragma once
// The built-in table of common type and field names: NUL-terminated strings
// back to back, the last byte being an empty string. Serialized files store
// offsets into it, so its content and order are part of the file format.
// The common-string index finds a text's copy in the table.
#include <cstddef>
#include <cstdint>

const size_t kCommonStringTableSize = 1058;
extern const char kCommonStringTable[kCommonStringTableSize];

inline bool IsCommonStringPointer(const char* text)
{
    return text >= kCommonStringTable && text < kCommonStringTable + kCommonStringTableSize;
}

// The table's last byte: the shared empty string.
inline const char* GetCommonEmptyString()
{
    return kCommonStringTable + kCommonStringTableSize - 1;
}

// 32-bit FNV-1a over the text's bytes without the NUL.
uint32_t HashCommonStringText(const char* text);

// Process-wide and read-only between Build and Cleanup, so any thread may
// search it. Built by a start-up callback; see RegisterCommonStringIndex.
class CommonStringIndex
{
public:
    enum { kBucketCount = 20 };

    // Indexes every string of the table. Does nothing when already built.
    static void Build();
    static void Cleanup();
    // null gives null; a pointer inside the table is returned as it is;
    // otherwise the table's copy of the text, or null when it has none (also
    // while the index is not built).
    static const char* Find(const char* text);
};

// Adds the index's build and cleanup to the start-up callbacks. Called from
// the core module's registration.
void RegisterCommonStringIndex();
