#pragma once
// The immediate-mode GUI's own texts: log messages, lookup names and the
// text forms of its script classes.

namespace TarvoEngine::IMGUITexts
{
    // GUIContent.none's text; the password mask starts from it and a pending
    // composition replaces a selection with it.
    constexpr const char* kNoContentText = "";

    // The built-in font a style without a font of its own draws with.
    constexpr const char* kDefaultFontName = "Arial.ttf";

    // Pasting into a single-line field: a CR LF pair becomes one space
    // before lone line feeds and carriage returns become spaces.
    constexpr const char* kPasteLineBreak = "\r\n";
    constexpr const char* kPasteLineBreakReplacement = " ";

    // GUI.SelectionGrid given no columns.
    constexpr const char* kButtonGridNoColumns = "A selection grid needs at least one cell per row; nothing is selected.";

    // What marks GUIStyle.clipOffset obsolete.
    constexpr const char* kClipOffsetObsolete =
        "warning Don't use clipOffset - put things inside BeginGroup instead. This functionality will be removed in a later version.";

    // GUIStyle: drawing for a control with no content; a style asked for by
    // name without a current skin; the text form (its name).
    constexpr const char* kDrawNullContent = "A GUI style was asked to draw a null content; use GUIContent.none for no content.";
    constexpr const char* kStyleNameWithoutSkin = "A GUI style can be found by name only while a GUI skin is current.";
    constexpr const char* kStyleFormat = "GUIStyle '{0}'";

    // GUISkin: a missing custom-style array at Apply; a look-up in a
    // destroyed skin; the pieces of the unknown-name warning around the
    // name, the skin's name and the current event's type.
    constexpr const char* kSkinWithoutCustomStyles = "The GUI skin has no custom-style array; only its built-in styles can be found.";
    constexpr const char* kSkinDestroyed = "A style was looked up in a GUI skin that has been destroyed.";
    constexpr const char* kUnknownStyleStart = "Unable to find the GUI style '";
    constexpr const char* kUnknownStyleSkin = "' in the skin '";
    constexpr const char* kUnknownStyleEvent = "' during the event ";

    // The automatic layout's debug lines: indentation, style name (or the
    // placeholder), class, rect left, right, top, bottom, width limits with
    // the stretch mark, height limits with the mark; and the replay error.
    constexpr const char* kLayoutNoStyle = "(no style)";
    constexpr const char* kLayoutStretches = " (stretches)";
    constexpr const char* kLayoutEntryFormat = "{0}{1} {2}: left {3} right {4} top {5} bottom {6}, width {7} to {8}{9}, height {10} to {11}{12}";
    constexpr const char* kLayoutGetNextFormat = "The layout group has no entry {0}: it holds {1} during the {2} event.";

    // The automatic layout's replay found no group where a group begins
    // (the event's type); a group of a type that is not a layout group.
    constexpr const char* kLayoutGroupMismatchFormat =
        "A layout group was begun where the Layout event recorded none, during the {0} event: the GUI calls differ between Layout and this event.";
    constexpr const char* kLayoutGroupTypeWrong = "A layout group's type must be AutoLayoutGroup or derive from it.";

    // The names whose string hashes are the control-id hints of box,
    // toggle, selection grid, slider and group: fixed, so ids match from one
    // event to the next and in every run.
    constexpr const char* kBoxHintName = "Box";
    constexpr const char* kToggleHintName = "Toggle";
    constexpr const char* kButtonGridHintName = "ButtonGrid";
    constexpr const char* kSliderHintName = "Slider";
    constexpr const char* kBeginGroupHintName = "BeginGroup";

    // What GUILayout.HorizontalSlider measures in the slider style for its
    // natural size.
    constexpr const char* kLayoutSliderMeasure = "mmmm";

    // GUI.DrawTexture given no texture on a repaint.
    constexpr const char* kDrawTextureNull = "GUI.DrawTexture was given no texture; nothing is drawn.";

    // A GUI call outside OnGUI.
    constexpr const char* kOutsideOnGUI = "GUI functions can only be called from inside OnGUI.";

    // RectOffset's text form: left, right, top, bottom.
    constexpr const char* kRectOffsetFormat = "RectOffset (l:{0} r:{1} t:{2} b:{3})";
}
