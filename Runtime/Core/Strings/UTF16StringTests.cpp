/*
 * Checks the content, ownership and storage of UTF-16 strings. Live blocks of the allocator behind
 * the default label are compared with a count read at the start of the test, which shows both that
 * a string allocates when it should and that its storage is returned.
 */
#include "Runtime/Core/Strings/UTF16String.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
    int32_t LiveBlocks() { return GetMemoryManager().GetAllocator(kMemUTF16String)->GetAllocationCount(); }

    // The length is passed along because the stored units have no terminator.
    std::u16string Units(const UTF16String& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.GetText()), size_t(s.GetLength())); }
}

TEST(UTF16String, ConvertsFromUTF8IntoOwnedStorage)
{
    struct Case { const char* utf8; std::u16string units; bool owns; };
    // The four-byte sequence lies above U+FFFF and becomes a single replacement unit. Input that
    // ends inside a sequence keeps the complete part, "ab".
    const Case cases[] = {
        { nullptr, u"", false },
        { "", u"", false },
        { "h\xC3\xA9llo", u"h\u00E9llo", true },
        { "\xF0\x9F\x98\x80!", u"\uFFFD!", true },
        { "ab\xE2\x82", u"ab", true },
        // Ill formed: nothing converted, the storage still owned.
        { "ab\xC0\x80", u"", true },
    };
    const int32_t before = LiveBlocks();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8 != nullptr ? c.utf8 : "(null)");
        {
            const UTF16String s(c.utf8);
            EXPECT_EQ(c.units, Units(s));
            EXPECT_EQ(c.owns, s.OwnsText());
            EXPECT_EQ(c.owns ? before + 1 : before, LiveBlocks());
            if (!c.owns)
            {
                EXPECT_EQ(nullptr, s.GetText());
            }
        }
        // The inner block has ended and destroyed s, so its storage must be gone by now.
        EXPECT_EQ(before, LiveBlocks());
    }
}

TEST(UTF16String, CopiesTakeTheirOwnStorageUnderTheirOwnLabel)
{
    const int32_t before = LiveBlocks();
    {
        const UTF16String source("abc");
        UTF16String copy(source);
        EXPECT_EQ(u"abc", Units(copy));
        EXPECT_NE(source.GetText(), copy.GetText());

        // Texture blocks come from an allocator of their own.
        UTF16String target("longer text", kMemTexture);
        // Only the text is taken over: the new block is allocated under target's label, not under
        // source's.
        target.Assign(source);
        EXPECT_EQ(u"abc", Units(target));
        EXPECT_EQ(GetMemoryManager().GetAllocator(kMemTexture), GetMemoryManager().FindOwningAllocator(target.GetText()));

        // Assigning to itself keeps the text (freeing first would lose it).
        target.Assign(target);
        EXPECT_EQ(u"abc", Units(target));

        target.Assign(UTF16String(""));
        EXPECT_EQ(0, target.GetLength());
        EXPECT_FALSE(target.OwnsText());
        // The two blocks belong to source and copy. The emptied target holds none, and the
        // temporary made from "" never allocated.
        EXPECT_EQ(before + 2, LiveBlocks());
    }
    EXPECT_EQ(before, LiveBlocks());
}
