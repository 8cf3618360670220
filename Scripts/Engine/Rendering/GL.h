#pragma once
// "TarvoEngine.GL": immediate drawing, vertex by vertex with the pass a
// material's SetPass activated, and the immediate matrices.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Matrix4x4.h"

namespace TarvoEngine
{
    class GL : public ScriptObject
    {
        TARVO_CLASS_NAMED(GL, ScriptObject, "GL", "TarvoEngine", kEngineImage)
    public:
        static constexpr int32_t LINES = 1;
        static constexpr int32_t LINE_STRIP = 2;
        static constexpr int32_t TRIANGLES = 4;
        static constexpr int32_t TRIANGLE_STRIP = 5;
        static constexpr int32_t QUADS = 7;

        // Save and restore the model-view and projection matrices.
        static void PushMatrix();
        static void PopMatrix();
        // Pixel coordinates of the rendering camera's viewport.
        static void LoadPixelMatrix();
        static void set_modelview(Matrix4x4 value);
        static void LoadProjectionMatrix(Matrix4x4 matrix);
        // Mode 7 draws quads; an invalid mode raises TarvoException.
        static void Begin(int32_t mode) { BeginInternal(mode); }
        static void Vertex3(float x, float y, float z);
        static void Color(TarvoEngine::Color color);
        static void End();

        static void BeginInternal(int32_t mode);
    };
}

class ScriptRegistration;

void RegisterGLScriptClasses(ScriptRegistration& r);
