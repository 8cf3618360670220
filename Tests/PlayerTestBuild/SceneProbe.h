#pragma once
// "PlayerTests.SceneProbe": which scene runs, once per load, what the
// analytics manager records, and in the level the XP, the player's health,
// and where the player, its muzzle flash and an explosion show on the
// screen. Given a late execution order,
// its points are those of the frame the cameras draw.
//   Start       "scene F INDEX": the frame and the active scene's build index
//               (the frame the load completed in: not yet running)
//   "running F" / "loading F": from frame F the probe's scene runs whole,
//               or a scene is loading (a load is queued, or this is a
//               loaded scene's first frame); the test build's frame
//               capture holds back listed frames while a scene loads
//   LateUpdate  "xp F N": the level's XP counter, when it differs from the
//               last this probe logged (first on its first frame)
//               "health F N": the player's health, likewise, while a player
//               lives
//               "player F X Y SPRITE": while a player lives, its body's
//               (its first sprite renderer's) point through the main
//               camera's WorldToScreenPoint (pixels from the lower left)
//               and the name of the sprite it shows
//               "muzzle F X Y": the player's muzzle flash's point, while
//               it has one
//               "blast F X Y": the object named blast's point, while there
//               is one
//               "analytics F NAME": each custom event the analytics
//               manager has handed the connect client since the last
//               line, which holds it while it does not run
//               "connect F STATE": the connect client's state, when it
//               changes
//               "frame time F SECONDS" and "timescale F SCALE": the
//               unscaled frame time and the time scale, when they change
//               "goal F": each frame the level's goal becomes reached
//               "kills F N": the level's kill counter, like the XP
//               "slider F NAME VALUE": each slider named in sliders, while
//               its object is active, when its value changes
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class SceneProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SceneProbe, TarvoEngine::MonoBehaviour, "SceneProbe", kNamespace, kImage)
    public:
        void Start();
        void LateUpdate();
        // Whether a probe has started and a scene is loading now, for the
        // test build's frame capture.
        static bool SceneLoading() { return started && !running; }

        Ref<String> blast;
        Ref<Array<Ref<String>>> sliders;

    private:
        void LogSights(int32_t frame);
        void LogAnalytics(int32_t frame);
        void LogChanges(int32_t frame);
        void LogSliders(int32_t frame);

        void MarkRunning(int32_t frame, bool now);

        int32_t startFrame = -1;
        int64_t loggedXp = -1;
        int64_t loggedKills = -1;
        int32_t loggedHealth = -1;
        // The last value logged of each slider.
        Ref<Array<float>> loggedSliders;
        // Process-wide: the client and its records outlive the scenes.
        static inline int32_t loggedState = -1;
        static inline float loggedFrameTime = -1.0f;
        static inline float loggedTimeScale = -1.0f;
        static inline bool loggedGoal = false;
        static inline bool started = false;
        static inline bool running = false;
        static inline size_t loggedRecords = 0;
    };

    void RegisterSceneProbe(ScriptRegistration& r);
}
