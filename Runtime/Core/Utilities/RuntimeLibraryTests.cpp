/*
 * Opens the system maths library and checks that found calls work and that missing calls or
 * libraries give null or false.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/Utilities/RuntimeLibrary.h"

TEST(RuntimeLibrary, AFoundCallIsTheLibrarysAndWhatIsMissingIsNullWithAReason)
{
    void* library = OpenRuntimeLibrary("libm.so.6");
    ASSERT_NE(nullptr, library) << RuntimeLibraryError();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(ResolveRuntimeCall(library, "cos", cosine));
    EXPECT_DOUBLE_EQ(std::cos(0.5), cosine(0.5));

    // A missing call leaves the slot null, not what it held before.
    EXPECT_FALSE(ResolveRuntimeCall(library, "tarvo_no_such_call", cosine));
    EXPECT_EQ(nullptr, cosine);
    // dlerror clears its message once read, so the reason is fetched once, straight after the
    // failure it belongs to.
    EXPECT_NE(std::string(), RuntimeLibraryError());

    EXPECT_EQ(nullptr, OpenRuntimeLibrary("libtarvo-no-such-library.so.1"));
    EXPECT_NE(std::string::npos, std::string(RuntimeLibraryError()).find("libtarvo-no-such-library.so.1"));
    EXPECT_FALSE(ResolveRuntimeCall(nullptr, "cos", cosine));
}
