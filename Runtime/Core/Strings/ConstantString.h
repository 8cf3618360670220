#pragma once
// ConstantString: one pointer to immutable, shared characters, for type and
// class names. A name from the common-string table points into the table
// and costs nothing; any other text lives in a reference-counted block
//   {int32 count; int32 label; characters; NUL}
// with the pointer standing at the characters, 8 bytes into the block.
// Copies share the block; counts change atomically, so copies may be made
// and released on any thread.
#include "Runtime/Core/Memory/MemoryLabels.h"

class ConstantString
{
public:
    ConstantString() : m_Text(nullptr) {}
    ConstantString(const ConstantString& other);
    ~ConstantString() { release(); }
    ConstantString& operator=(const ConstantString& other);

    // The table's copy of text, or a new block under label. A null text
    // leaves the string released.
    void assign(const char* text, MemoryLabel label);
    void assign(const ConstantString& other);
    // Points at the table's empty string.
    void create_empty();
    // Drops this reference; the last one frees the block under its label.
    void release();

    // A released string reads as the empty string.
    const char* c_str() const;

private:
    const char* m_Text;
};
