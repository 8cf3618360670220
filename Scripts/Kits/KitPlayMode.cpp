/*
 * Both answers come from one override record while it is active and otherwise from the
 * application, asked anew on each call.
 */
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Engine/Application/Application.h"

namespace
{
    struct PlayModeOverride
    {
        bool active = false;
        bool playing = true;
        bool editor = false;
    };

    PlayModeOverride s_Override;
}

namespace KitPlayMode
{
    bool IsPlaying() { return s_Override.active ? s_Override.playing : TarvoEngine::Application::get_isPlaying(); }

    bool IsEditor() { return s_Override.active ? s_Override.editor : TarvoEngine::Application::get_isEditor(); }

    void Override(bool playing, bool editor) { s_Override = { true, playing, editor }; }

    // Assigning a default record also resets the two stored answers.
    void ClearOverride() { s_Override = {}; }
}
