#pragma once
// Whether the application is playing and whether it runs inside the editor,
// as the kits read them. The player always plays outside the editor, but the
// kits branch on both; tests set other answers through an override.

namespace KitPlayMode
{
    bool IsPlaying();
    bool IsEditor();

    // Until cleared, IsPlaying and IsEditor answer these instead of asking
    // the application.
    void Override(bool playing, bool editor);
    void ClearOverride();
}
