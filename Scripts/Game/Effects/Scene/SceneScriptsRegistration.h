#pragma once
// The effects' small scene and prefab components: lifetimes, the gate,
// contact, motion and display scripts, the launcher and the bursts.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterGameSceneScriptClasses(ScriptRegistration& r);
}
