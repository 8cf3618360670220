// The process-wide operator new when the memory manager cannot serve it.
#include <gtest/gtest.h>
#include <new>
#include <unistd.h>
#include "Tests/Support/LogSink.h"

namespace
{
const size_t kImpossible = size_t(1) << 62;

// Keeps the compiler from dropping an allocation whose result is unused.
char* volatile s_Sink;

TEST(GlobalNewDeathTest, PlainNewReportsAndStopsWhereNothrowNewReturnsNull)
{
    // Each form in a child process of its own; the report goes to the
    // console (stdout), which the child sends to stderr for the check.
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            s_Sink = new char[kImpossible];
        },
        "Could not allocate memory: System out of memory!");
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            s_Sink = static_cast<char*>(::operator new(kImpossible, std::align_val_t(64)));
        },
        "Could not allocate memory: System out of memory!");

    // The nothrow forms report too, then hand back null.
    LogCapture log(LogCapture::kAllowErrors);
    s_Sink = new (std::nothrow) char[kImpossible];
    EXPECT_EQ(nullptr, s_Sink);
    s_Sink = static_cast<char*>(::operator new(kImpossible, std::nothrow));
    EXPECT_EQ(nullptr, s_Sink);
}
}
