/*
 * Holds plain stored values behind accessors; the flash speed getter, which alone has logic, is
 * defined in GUISkin.cpp, as is the registration that makes the fields serialized.
 */
#pragma once
// "TarvoEngine.GUISettings": a skin's text-editing preferences. A negative
// cursor flash speed means the platform's rate.
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"

namespace TarvoEngine
{
    class GUISettings : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUISettings, ScriptObject, "GUISettings", "TarvoEngine", kEngineImage)
    public:
        bool get_doubleClickSelectsWord() { return m_DoubleClickSelectsWord; }
        void set_doubleClickSelectsWord(bool value) { m_DoubleClickSelectsWord = value; }
        bool get_tripleClickSelectsLine() { return m_TripleClickSelectsLine; }
        void set_tripleClickSelectsLine(bool value) { m_TripleClickSelectsLine = value; }
        Color get_cursorColor() { return m_CursorColor; }
        void set_cursorColor(Color value) { m_CursorColor = value; }
        float get_cursorFlashSpeed();
        // Stored unchecked: 0 gives a cursor that does not flash.
        void set_cursorFlashSpeed(float value) { m_CursorFlashSpeed = value; }
        Color get_selectionColor() { return m_SelectionColor; }
        void set_selectionColor(Color value) { m_SelectionColor = value; }

        // The registration repeats these field names as strings, so a rename has to be made there
        // too.
        bool m_DoubleClickSelectsWord = true;
        bool m_TripleClickSelectsLine = true;
        Color m_CursorColor = Color(1, 1, 1, 1);
        // Used as a period in seconds, not a frequency, so larger values flash more slowly.
        float m_CursorFlashSpeed = -1;
        Color m_SelectionColor = Color(0.5f, 0.5f, 1, 1);
    };
}
