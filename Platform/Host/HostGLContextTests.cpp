/*
 * Checks API selection, object sharing and the per-thread current context against a real driver.
 */
#include <gtest/gtest.h>
#include <GLES3/gl3.h>
#include <thread>
#include "Platform/Host/HostGLContext.h"

namespace
{
TEST(HostGLContext, ContextsShareObjectsAndAreCurrentPerThread)
{
    // An API other than 2 or 3 is refused before the provider is asked.
    EXPECT_EQ(nullptr, HostGLContext::Create(1));
    HostGLContext* first = HostGLContext::Create(3);
    ASSERT_NE(nullptr, first);
    HostGLContext* shared = HostGLContext::Create(3, first);
    HostGLContext* alone = HostGLContext::Create(2);
    ASSERT_NE(nullptr, shared);
    ASSERT_NE(nullptr, alone);
    EXPECT_EQ(3, shared->GetAPI());
    EXPECT_EQ(2, alone->GetAPI());

    // Creating contexts does not make any of them current.
    EXPECT_EQ(nullptr, HostGLContext::GetCurrent());
    ASSERT_TRUE(first->MakeCurrent());
    EXPECT_EQ(first, HostGLContext::GetCurrent());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A generated name becomes a texture object only once it is bound; without this glIsTexture
    // would be false even in the sharing context.
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(shared->MakeCurrent());
    EXPECT_EQ(shared, HostGLContext::GetCurrent());
    EXPECT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(alone->MakeCurrent());
    EXPECT_FALSE(glIsTexture(texture));

    // Starts non-null, so the null seen later proves that the other thread wrote it.
    HostGLContext* seenOnOtherThread = first;
    std::thread other([&] { seenOnOtherThread = HostGLContext::GetCurrent(); });
    other.join();
    EXPECT_EQ(nullptr, seenOnOtherThread);

    EXPECT_TRUE(HostGLContext::ClearCurrent());
    EXPECT_EQ(nullptr, HostGLContext::GetCurrent());
    HostGLContext::Destroy(alone);
    HostGLContext::Destroy(shared);
    HostGLContext::Destroy(first);
}
}
