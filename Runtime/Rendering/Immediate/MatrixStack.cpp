/*
 * Saves and restores the device's three matrices through three process-wide stacks. GLPushMatrix
 * and GLPopMatrix move all three together, which keeps their depths equal, and pushing copies the
 * device's state without changing it. GLLoadPixelMatrix uses no stack, so a caller that wants its
 * matrices back must wrap it in a push and a pop.
 */
#include "Runtime/Rendering/Immediate/MatrixStack.h"

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"

MatrixStack::MatrixStack()
{
    Reset();
}

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0] = Matrix4x4f::identity;
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kMaxDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    // The matrix fills the current top, and the slot opened above it is not written. GetMatrix
    // therefore returns the pushed matrix only after the matching Pop, and 16 slots hold 15
    // pushes.
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}

namespace
{
struct GLMatrixStacks
{
    MatrixStack view;
    MatrixStack world;
    MatrixStack projection;
};

GLMatrixStacks& GetGLMatrixStacks()
{
    // Built on first use, with each stack already reset by its constructor.
    static GLMatrixStacks s_Stacks;
    return s_Stacks;
}
}

void InitializeGLMatrixStacks()
{
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    stacks.view.Reset();
    stacks.world.Reset();
    stacks.projection.Reset();
}

void GLPushMatrix()
{
    GfxDevice& device = GetGfxDevice();
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    stacks.view.Push(device.GetViewMatrix());
    stacks.world.Push(device.GetWorldMatrix());
    stacks.projection.Push(device.GetProjectionMatrix());
}

void GLPopMatrix()
{
    GfxDevice& device = GetGfxDevice();
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    // A refused pop changes no depth, so the tops read below are valid in any case.
    stacks.world.Pop();
    stacks.view.Pop();
    stacks.projection.Pop();
    device.SetProjectionMatrix(stacks.projection.GetMatrix());
    device.SetViewMatrix(stacks.view.GetMatrix());
    device.SetWorldMatrix(stacks.world.GetMatrix());
}

void GLLoadPixelMatrix()
{
    const RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera == nullptr)
        return;
    LoadPixelMatrix(camera->GetScreenViewportRect(), GetGfxDevice(), true);
}
