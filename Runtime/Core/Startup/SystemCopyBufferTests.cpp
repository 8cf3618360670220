/*
 * Checks that changing a copy leaves the process-wide text as it was, and puts the earlier text
 * back for whatever runs next.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Startup/SystemCopyBuffer.h"

namespace
{
TEST(SystemCopyBuffer, HandsOutCopiesOfTheLastTextSet)
{
    const core::string saved = GetSystemCopyBuffer();
    SetSystemCopyBuffer(core::string("copied text that is longer than the inline buffer"));
    core::string copy = GetSystemCopyBuffer();
    copy.append("!", 1);
    EXPECT_STREQ("copied text that is longer than the inline buffer", GetSystemCopyBuffer().c_str());
    SetSystemCopyBuffer(saved);
}
}
