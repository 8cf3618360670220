#pragma once
// The immediate-mode GUI's own texts: log messages, lookup names and the
// text forms of its script classes.

namespace TarvoEngine::IMGUITexts
{
    // GUIContent.none's text; the password mask starts from it and a pending
    // composition replaces a selection with it.
    constexpr const char* kNoContentText = "";

    // RectOffset's text form: left, right, top, bottom.
    constexpr const char* kRectOffsetFormat = "RectOffset (l:{0} r:{1} t:{2} b:{3})";
}
