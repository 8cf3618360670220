#pragma once
// The minimap's classes: its picture, view, frame, markers and target.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterMinimap(ScriptRegistration& r);
}
