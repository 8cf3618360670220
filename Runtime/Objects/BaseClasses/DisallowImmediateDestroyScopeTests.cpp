#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"

// The scope adds the refusal to whatever bits are set and puts back exactly
// the word it found, nested scopes included.
TEST(DisallowImmediateDestroyScope, AddsTheRefusalAndRestoresTheSavedWord)
{
    const int32_t outside = SetDisableImmediateDestruction(kAwakeFromLoadInProgress);
    {
        DisallowImmediateDestroyScope outer;
        EXPECT_EQ(kAwakeFromLoadInProgress | kDisableImmediateDestruction, IsImmediateDestructionDisabled());
        {
            DisallowImmediateDestroyScope inner;
            EXPECT_EQ(kAwakeFromLoadInProgress | kDisableImmediateDestruction, IsImmediateDestructionDisabled());
        }
        EXPECT_EQ(kAwakeFromLoadInProgress | kDisableImmediateDestruction, IsImmediateDestructionDisabled());
    }
    EXPECT_EQ(kAwakeFromLoadInProgress, IsImmediateDestructionDisabled());
    SetDisableImmediateDestruction(outside);
}
