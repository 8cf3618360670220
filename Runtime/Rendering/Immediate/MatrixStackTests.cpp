/*
 * Tests the stack class alone first, then the GL functions against a recording device. Error paths
 * are checked through captured log messages: one from a single stack, three from a GL call, since
 * each of its stacks reports for itself. MatricesFor gives each step its own set of matrices, so a
 * restored state can be traced to the push that saved it.
 */
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Immediate/MatrixStack.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
Matrix4x4f TranslationMatrix(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, y, z));
    return matrix;
}

struct DeviceMatrices
{
    Matrix4x4f view, world, projection;
};

// Distinct view, world and projection matrices for step i.
DeviceMatrices MatricesFor(int i)
{
    // The scale is i + 1 so that step 0 is not a zero scale; step 0 therefore yields the identity
    // for all three matrices.
    Matrix4x4f projection;
    projection.SetScale(Vector3f(float(i + 1), 1.0f, 1.0f));
    return { TranslationMatrix(float(i), 0.0f, 0.0f), TranslationMatrix(0.0f, float(i), 0.0f), projection };
}

class GLMatrixStackTest : public testing::Test
{
protected:
    // The stacks are process-wide and outlive a test, so they are reset both here and in the
    // destructor.
    GLMatrixStackTest()
    {
        SetGfxDevice(&device);
        InitializeGLMatrixStacks();
    }
    ~GLMatrixStackTest() override
    {
        InitializeGLMatrixStacks();
        // The device is a member of the fixture, so it is unregistered before it is destroyed.
        SetGfxDevice(nullptr);
    }

    // The view first: setting it resets the world.
    void Load(const DeviceMatrices& matrices)
    {
        device.SetProjectionMatrix(matrices.projection);
        device.SetViewMatrix(matrices.view);
        device.SetWorldMatrix(matrices.world);
    }
    void ExpectLoaded(const DeviceMatrices& matrices, int step)
    {
        EXPECT_TRUE(CompareApproximately(matrices.view, device.GetViewMatrix(), 0.0f)) << "view at " << step;
        EXPECT_TRUE(CompareApproximately(matrices.world, device.GetWorldMatrix(), 0.0f)) << "world at " << step;
        EXPECT_TRUE(CompareApproximately(matrices.projection, device.GetProjectionMatrix(), 0.0f)) << "projection at " << step;
    }

    RecordingGfxDevice device;
};
}

TEST(MatrixStack, FifteenPushesFitAndTheSixteenthStoresNothing)
{
    MatrixStack stack;
    EXPECT_EQ(1, stack.GetDepth());
    // Shifts 0 to 14 land in slots 0 to 14, taking the depth from 1 to 16.
    for (int i = 0; i < 15; ++i)
        stack.Push(TranslationMatrix(float(i), 0.0f, 0.0f));
    EXPECT_EQ(16, stack.GetDepth());
    {
        LogCapture log;
        stack.Push(TranslationMatrix(99.0f, 0.0f, 0.0f));
        EXPECT_TRUE(log.ExpectMessage("Matrix stack full depth reached", kLogTypeError));
    }
    EXPECT_EQ(16, stack.GetDepth());
    stack.Pop();
    // The pop goes from depth 16 to 15 and exposes slot 14; the refused 99 has left no trace.
    EXPECT_TRUE(CompareApproximately(TranslationMatrix(14.0f, 0.0f, 0.0f), stack.GetMatrix(), 0.0f));
}

TEST(MatrixStack, APopOnAFreshStackReportsEmptyAndKeepsTheIdentity)
{
    MatrixStack stack;
    LogCapture log;
    stack.Pop();
    EXPECT_TRUE(log.ExpectMessage("Matrix stack empty", kLogTypeError));
    EXPECT_EQ(1, stack.GetDepth());
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, stack.GetMatrix(), 0.0f));
}

TEST_F(GLMatrixStackTest, PopsRestoreThePushedStatesInReverseOrderThenSlotZero)
{
    LogCapture log;
    // The first 15 pushes are stored; the one for step 15 is refused by each stack.
    for (int i = 0; i < 16; ++i)
    {
        Load(MatricesFor(i));
        GLPushMatrix();
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(log.ExpectMessage("Matrix stack full depth reached", kLogTypeError));
    // Puts the device in a state that was never pushed, so a match below can only come from the
    // pop.
    Load(MatricesFor(50));
    // Starts at 14, the last state that was stored.
    for (int i = 14; i >= 0; --i)
    {
        GLPopMatrix();
        ExpectLoaded(MatricesFor(i), i);
    }
    Load(MatricesFor(60));
    // The depth is back at 1, so this pop is refused, yet slot 0 still holds step 0 and is loaded
    // again over state 60.
    GLPopMatrix();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(log.ExpectMessage("Matrix stack empty", kLogTypeError));
    ExpectLoaded(MatricesFor(0), -1);
}

TEST_F(GLMatrixStackTest, AnUnmatchedPopBeforeAnyPushLoadsIdentities)
{
    LogCapture log;
    Load(MatricesFor(3));
    GLPopMatrix();
    ExpectLoaded({ Matrix4x4f::identity, Matrix4x4f::identity, Matrix4x4f::identity }, 0);
    // Exactly one message per stack and nothing else logged.
    EXPECT_EQ(3u, log.GetMessages().size());
    for (int i = 0; i < 3; ++i)
        log.ExpectMessage("Matrix stack empty", kLogTypeError);
}
