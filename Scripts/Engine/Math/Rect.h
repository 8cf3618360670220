#pragma once
// "TarvoEngine.Rect": the script twin of Rectf (x, y, width, height).
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Rect.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct Rect
    {
        TARVO_STRUCT_NAMED(Rect, "Rect", "TarvoEngine", kEngineImage)
        float m_XMin = 0, m_YMin = 0, m_Width = 0, m_Height = 0;
    };
    static_assert(sizeof(Rect) == sizeof(Rectf) && offsetof(Rect, m_XMin) == offsetof(Rectf, x) && offsetof(Rect, m_YMin) == offsetof(Rectf, y) &&
        offsetof(Rect, m_Width) == offsetof(Rectf, width) && offsetof(Rect, m_Height) == offsetof(Rectf, height), "Rect has the layout of Rectf");
}
