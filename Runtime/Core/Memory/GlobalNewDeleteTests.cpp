// The process-wide operator new when the memory manager cannot serve it.
#include <gtest/gtest.h>
#include <new>
#include <unistd.h>
#include "Tests/Support/LogSink.h"

namespace
{
// Not a constant: a new-expression of a constant impossible size is refused
// at compile time.
size_t s_Impossible = size_t(1) << 62;

// Keeps the compiler from dropping an allocation whose result is unused.
char* volatile s_Sink;

TEST(GlobalNewDeathTest, PlainNewReportsAndStopsWhereNothrowNewReturnsNull)
{
    // Each form in a child process of its own; the report goes to the
    // console (stdout), which the child sends to stderr for the check.
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            s_Sink = new char[s_Impossible];
        },
        "Could not allocate memory: System out of memory!");
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            s_Sink = static_cast<char*>(::operator new(s_Impossible, std::align_val_t(64)));
        },
        "Could not allocate memory: System out of memory!");

    // The nothrow forms report too, then hand back null.
    LogCapture log(LogCapture::kAllowErrors);
    s_Sink = new (std::nothrow) char[s_Impossible];
    EXPECT_EQ(nullptr, s_Sink);
    s_Sink = static_cast<char*>(::operator new(s_Impossible, std::nothrow));
    EXPECT_EQ(nullptr, s_Sink);
}
}
