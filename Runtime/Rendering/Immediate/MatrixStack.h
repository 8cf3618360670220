#pragma once
// The immediate-drawing matrix stacks: fixed-depth stacks of 4x4 matrices
// that keep the device's view, world and projection matrices across
// GLPushMatrix / GLPopMatrix pairs. Main thread only.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"

class MatrixStack
{
public:
    enum { kMaxDepth = 16 };

    // Depth 1 with the identity in slot 0.
    MatrixStack();
    void Reset();

    // Saves matrix in the top slot and opens the next one; at full depth
    // logs "Matrix stack full depth reached" and stores nothing.
    void Push(const Matrix4x4f& matrix);
    // Back to the slot the matching push filled; at depth 1 logs "Matrix
    // stack empty" and stays.
    void Pop();
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int32_t GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int32_t m_Depth;
};

// The three process-wide stacks back to depth 1 (graphics start-up).
void InitializeGLMatrixStacks();
// Pushes the current device's view, world and projection matrices, in that
// order.
void GLPushMatrix();
// Pops the world, view and projection stacks, then sets the device's
// projection, view and world matrices from their tops, in that order
// (setting the view resets the world). An unmatched pop still loads slot 0.
void GLPopMatrix();
// While a camera renders: an orthographic projection over its screen
// viewport (near -1, far 100) and the identity view; else nothing.
void GLLoadPixelMatrix();
