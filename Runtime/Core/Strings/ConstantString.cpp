/*
 * Creates, shares and frees the blocks behind ConstantString. Assigning a text first asks the
 * common-string index and makes a block only when the table has no copy; assigning another string
 * just adds a reference to its block. Both then go through release, which drops the old reference.
 * Table pointers have no header, so IsCounted must pass before a count is touched.
 */
#include "Runtime/Core/Strings/ConstantString.h"
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/CommonStrings.h"

namespace
{
struct ConstantStringHeader
{
    int32_t count;
    int32_t label;
};
static_assert(sizeof(ConstantStringHeader) == 8, "the characters stand 8 bytes into the block");

const size_t kConstantStringAlignment = 16;

// Valid only for text that IsCounted accepts; before other characters there is no header to read.
ConstantStringHeader* HeaderOf(const char* text)
{
    return reinterpret_cast<ConstantStringHeader*>(const_cast<char*>(text) - sizeof(ConstantStringHeader));
}

bool IsCounted(const char* text)
{
    return text != nullptr && !IsCommonStringPointer(text);
}

const char* CreateBlock(const char* text, MemoryLabel label)
{
    const size_t length = strlen(text);
    // Header, characters and NUL in one allocation: 8 + 13 + 1 = 22 bytes for "SomeClassName".
    void* block = MallocWithLabel(sizeof(ConstantStringHeader) + length + 1, kConstantStringAlignment, label, kAllocateOptionNone, __FILE__, __LINE__);
    if (block == nullptr)
        return nullptr;
    ConstantStringHeader* header = static_cast<ConstantStringHeader*>(block);
    header->count = 1;
    header->label = label;
    char* characters = reinterpret_cast<char*>(header + 1);
    memcpy(characters, text, length + 1);
    return characters;
}
} // namespace

ConstantString::ConstantString(const ConstantString& other)
    : m_Text(nullptr)
{
    // assign releases the old text first, which is why m_Text must already be null here.
    assign(other);
}

ConstantString& ConstantString::operator=(const ConstantString& other)
{
    assign(other);
    return *this;
}

void ConstantString::assign(const char* text, MemoryLabel label)
{
    // The new text is made before the old one is released: text may be this
    // string's own characters.
    const char* common = CommonStringIndex::Find(text);
    // While the index is not built, even a table name gets a block of its own. A failed allocation
    // leaves the string released.
    const char* replacement = common != nullptr || text == nullptr ? common : CreateBlock(text, label);
    release();
    m_Text = replacement;
}

void ConstantString::assign(const ConstantString& other)
{
    // Counted before the release, so that assigning a string to itself never
    // frees the shared block.
    const char* text = other.m_Text;
    if (IsCounted(text))
        __atomic_add_fetch(&HeaderOf(text)->count, 1, __ATOMIC_SEQ_CST);
    release();
    m_Text = text;
}

void ConstantString::create_empty()
{
    release();
    m_Text = GetCommonEmptyString();
}

void ConstantString::release()
{
    if (IsCounted(m_Text))
    {
        ConstantStringHeader* header = HeaderOf(m_Text);
        // The decrement returns the new count, so just one thread sees 0 and frees the block.
        if (__atomic_sub_fetch(&header->count, 1, __ATOMIC_SEQ_CST) == 0)
            FreeWithLabel(header, static_cast<MemoryLabel>(header->label));
    }
    m_Text = nullptr;
}

const char* ConstantString::c_str() const
{
    return m_Text != nullptr ? m_Text : GetCommonEmptyString();
}
