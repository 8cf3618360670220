// The internal calls of the script GL: primitives vertex by vertex through
// the device's immediate mode with the pass a script activated last, and
// the immediate matrices. Without a device they do nothing.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Immediate/MatrixStack.h"
#include "Runtime/Rendering/Immediate/ScriptPassState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
    // The device primitive of each script mode 1..7; -1 marks an invalid mode.
    constexpr int32_t kGLModePrimitives[8] = { -1, kPrimitiveLines, kPrimitiveLineStrip, -1, kPrimitiveTriangles, kPrimitiveTriangleStrip, -1, kPrimitiveQuads };

    void ScriptGLVertex3(float x, float y, float z)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->ImmediateVertex(x, y, z);
    }

    void ScriptGLColor(ColorRGBAf* color)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->ImmediateColor(color->r, color->g, color->b, color->a);
    }

    void ScriptGLBegin(int32_t mode)
    {
        // The range test comes first because the mode indexes an eight-entry table. Modes 3 and 6
        // pass it but hold -1 there, so they raise just as 0 and 8 do. The check stands ahead of
        // the device lookup, so an invalid mode raises even with no device.
        if (mode < 1 || mode > 7 || kGLModePrimitives[mode] < 0)
            Scripting::RaiseTarvoException("Invalid mode for GL.Begin");
        // The channel mask is whatever the last recorded pass activation left. A failed activation
        // leaves -1, which the cast turns into 0xFFFFFFFF, so the primitive still begins, with
        // every channel bit set.
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->ImmediateBegin(static_cast<GfxPrimitiveType>(kGLModePrimitives[mode]), static_cast<uint32_t>(GetScriptPassState().result));
    }

    void ScriptGLEnd()
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->ImmediateEnd();
    }

    void ScriptGLPushMatrix()
    {
        // GLPushMatrix is given no device, so this test is what makes the call do nothing without
        // one. The pop has the same guard, so a pair made without a device leaves the stack alone.
        if (GetGfxDeviceUnchecked() != nullptr)
            GLPushMatrix();
    }

    void ScriptGLPopMatrix()
    {
        if (GetGfxDeviceUnchecked() != nullptr)
            GLPopMatrix();
    }

    void ScriptGLLoadPixelMatrix()
    {
        if (GetGfxDeviceUnchecked() != nullptr)
            GLLoadPixelMatrix();
    }

    void ScriptGLLoadProjection(Matrix4x4f* matrix)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
        {
            device->SetProjectionMatrix(*matrix);
            // The combined matrix is refreshed explicitly, and only once the new projection is in
            // place; in the other order it would still be built from the old projection.
            device->UpdateViewProjectionMatrix();
        }
    }

    void ScriptGLSetModelView(Matrix4x4f* matrix)
    {
        // No update call follows here, unlike for the projection: the tests expect SetViewMatrix
        // itself to refresh the view-projection and to reset the world matrix to identity.
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->SetViewMatrix(*matrix);
    }
}

void RegisterGLBindings()
{
    RegisterInternalCall("TarvoEngine.GL::Vertex3", &ScriptGLVertex3);
    RegisterInternalCall("TarvoEngine.GL::INTERNAL_CALL_Color", &ScriptGLColor);
    RegisterInternalCall("TarvoEngine.GL::BeginInternal", &ScriptGLBegin);
    RegisterInternalCall("TarvoEngine.GL::End", &ScriptGLEnd);
    RegisterInternalCall("TarvoEngine.GL::PushMatrix", &ScriptGLPushMatrix);
    RegisterInternalCall("TarvoEngine.GL::PopMatrix", &ScriptGLPopMatrix);
    RegisterInternalCall("TarvoEngine.GL::LoadPixelMatrix", &ScriptGLLoadPixelMatrix);
    RegisterInternalCall("TarvoEngine.GL::INTERNAL_CALL_LoadProjectionMatrix", &ScriptGLLoadProjection);
    RegisterInternalCall("TarvoEngine.GL::INTERNAL_set_modelview", &ScriptGLSetModelView);
}
