/*
 * Passes immediate-mode drawing commands from scripts to the engine, one internal call per
 * command. Matrices and colors are copied into native locals and passed by address, while plain
 * numbers go by value. No drawing state is kept here, so the order in which scripts issue the
 * commands is the order in which the engine receives them. The registration function covers Gizmos
 * as well as GL.
 */
#include "Scripts/Engine/Rendering/GL.h"
#include "Scripts/Engine/Rendering/Gizmos.h"

#include <bit>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    namespace
    {
        typedef void GLMatrixCall(Matrix4x4f*);

        // The matrix is copied bit for bit, with no reordering of elements. std::bit_cast compiles
        // only if both types have the same size and are trivially copyable, so a size change in
        // either one stops the build; a change in element order would not.
        void PassMatrix(const ICall<GLMatrixCall>& call, Matrix4x4 value)
        {
            Matrix4x4f matrix = std::bit_cast<Matrix4x4f>(value);
            call(&matrix);
        }
    }

    void GL::PushMatrix()
    {
        static ICall<void()> s_Call{ "TarvoEngine.GL::PushMatrix()" };
        s_Call();
    }

    void GL::PopMatrix()
    {
        static ICall<void()> s_Call{ "TarvoEngine.GL::PopMatrix()" };
        s_Call();
    }

    void GL::LoadPixelMatrix()
    {
        static ICall<void()> s_Call{ "TarvoEngine.GL::LoadPixelMatrix()" };
        s_Call();
    }

    void GL::set_modelview(Matrix4x4 value)
    {
        static ICall<GLMatrixCall> s_Call{ "TarvoEngine.GL::INTERNAL_set_modelview(TarvoEngine.Matrix4x4&)" };
        PassMatrix(s_Call, value);
    }

    void GL::LoadProjectionMatrix(Matrix4x4 matrix)
    {
        static ICall<GLMatrixCall> s_Call{ "TarvoEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(TarvoEngine.Matrix4x4&)" };
        PassMatrix(s_Call, matrix);
    }

    // The mode is forwarded unchecked. This entry is registered as private, while Begin is the
    // public one.
    void GL::BeginInternal(int32_t mode)
    {
        static ICall<void(int32_t)> s_Call{ "TarvoEngine.GL::BeginInternal(System.Int32)" };
        s_Call(mode);
    }

    void GL::Vertex3(float x, float y, float z)
    {
        static ICall<void(float, float, float)> s_Call{ "TarvoEngine.GL::Vertex3(System.Single,System.Single,System.Single)" };
        s_Call(x, y, z);
    }

    // The parameter type needs its namespace because inside this class plain Color names the
    // method.
    void GL::Color(TarvoEngine::Color color)
    {
        static ICall<void(ColorRGBAf*)> s_Call{ "TarvoEngine.GL::INTERNAL_CALL_Color(TarvoEngine.Color&)" };
        ColorRGBAf value = ToNative(color);
        s_Call(&value);
    }

    void GL::End()
    {
        static ICall<void()> s_Call{ "TarvoEngine.GL::End()" };
        s_Call();
    }
}

void RegisterGLScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // Gizmos is registered here too, so leaving out this function would remove both classes from
    // scripts.
    r.Class<Gizmos>("TarvoEngine", "Gizmos")
        .TARVO_METHOD(Gizmos, DrawLine)
        .TARVO_METHOD(Gizmos, DrawSphere)
        .TARVO_METHOD(Gizmos, set_color);
    r.Class<GL>("TarvoEngine", "GL")
        .TARVO_METHOD(GL, PushMatrix)
        .TARVO_METHOD(GL, PopMatrix)
        .TARVO_METHOD(GL, LoadPixelMatrix)
        .TARVO_METHOD(GL, set_modelview)
        .TARVO_METHOD(GL, LoadProjectionMatrix)
        .TARVO_METHOD(GL, Begin)
        .TARVO_METHOD(GL, Vertex3)
        .TARVO_METHOD(GL, Color)
        .TARVO_METHOD(GL, End)
        .Method<&GL::BeginInternal>("BeginInternal", kMethodPrivate);
}
