/*
 * Checks borrowing from both sides: what the target points at, and how many text blocks the
 * allocator has live. The count shows that borrowing frees the target's old text, allocates
 * nothing itself, and leaves nothing to free when the borrower dies.
 */
#include "Platform/ScriptRuntime/ScriptStringBorrow.h"

#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
    int32_t LiveTextBlocks() { return GetMemoryManager().GetAllocator(kMemUTF16String)->GetAllocationCount(); }

    TEST_F(ScriptRuntimeTest, BorrowScriptString_PointsAtTheUnitsAfterFreeingOwnedText)
    {
        // The two bytes C3 A9 are UTF-8 for U+00E9, so six bytes become five units, with 0xE9 at
        // index 1.
        Ref<String> script = String::NewFromUTF8("h\xC3\xA9llo");
        // Counted after the script string exists, so only UTF16String blocks made below can move
        // the number.
        const int32_t before = LiveTextBlocks();
        {
            UTF16String text("owned before");
            EXPECT_EQ(before + 1, LiveTextBlocks());
            BorrowScriptString(text, script);
            EXPECT_EQ(before, LiveTextBlocks());
            EXPECT_EQ(script->GetChars(), text.GetText());
            EXPECT_EQ(5, text.GetLength());
            EXPECT_FALSE(text.OwnsText());

            // A copy of a borrowed string owns its own units.
            const UTF16String copy(text);
            EXPECT_TRUE(copy.OwnsText());
            EXPECT_NE(script->GetChars(), copy.GetText());
            EXPECT_EQ(0xE9, copy.GetText()[1]);
        }
        // Destroying the borrower frees nothing of the script string.
        EXPECT_EQ(before, LiveTextBlocks());
        EXPECT_EQ(0xE9, script->GetChar(1));
    }

    TEST_F(ScriptRuntimeTest, BorrowScriptString_NullOrEmptyGivesTheEmptyString)
    {
        // The two cases take different branches of BorrowScriptString but must end in the same
        // state.
        const Ref<String> cases[] = { Ref<String>(), String::NewFromUTF8("") };
        for (const Ref<String>& script : cases)
        {
            UTF16String text("owned");
            BorrowScriptString(text, script);
            EXPECT_EQ(nullptr, text.GetText());
            EXPECT_EQ(0, text.GetLength());
            EXPECT_FALSE(text.OwnsText());
        }
    }
}
