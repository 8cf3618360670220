#pragma once
// "PlayerTests.dll": the script image of the whole-player tests. Its
// behaviours write every message they receive through Debug.Log as
// "<object> <class>.<message>[ <argument>] frame <frame count>", so a test
// reads the order of the calls from the player's output.
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Events/TarvoEvent.h"

namespace PlayerTests
{
    constexpr const char* kImage = "PlayerTests.dll";
    constexpr const char* kNamespace = "PlayerTests";

    // Every life-cycle and application message, written with the frame.
    class Messenger : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(Messenger, TarvoEngine::MonoBehaviour, "Messenger", kNamespace, kImage)
    public:
        void Awake() { Write("Awake"); }
        void OnEnable() { Write("OnEnable"); }
        void Start() { Write("Start"); }
        void FixedUpdate() { Write("FixedUpdate"); }
        // With the time, from which the fixed steps follow.
        void Update();
        void LateUpdate() { Write("LateUpdate"); }
        void OnApplicationFocus(bool focus) { Write("OnApplicationFocus", focus ? "True" : "False"); }
        void OnApplicationPause(bool pause) { Write("OnApplicationPause", pause ? "True" : "False"); }
        void OnApplicationQuit() { Write("OnApplicationQuit"); }
        void OnDisable() { Write("OnDisable"); }
        void OnDestroy() { Write("OnDestroy"); }

    protected:
        // One log line for this behaviour's message.
        void Write(const char* message, const std::string& argument = std::string());
    };

    // Its script asset carries execution order -100.
    class EarlyMessenger : public Messenger
    {
        TARVO_CLASS_NAMED(EarlyMessenger, Messenger, "EarlyMessenger", kNamespace, kImage)
    };

    enum class Mood : int32_t
    {
        Calm = 0,
        Cheerful = 3,
        Grim = 9
    };

    // A nested serializable class.
    class Settings : public ScriptObject
    {
        TARVO_CLASS_NAMED(Settings, ScriptObject, "Settings", kNamespace, kImage)
    public:
        int32_t level = 0;
        Ref<String> title;
    };

    // A serialized field of every kind; Awake writes what they hold.
    class FieldHolder : public Messenger
    {
        TARVO_CLASS_NAMED(FieldHolder, Messenger, "FieldHolder", kNamespace, kImage)
    public:
        void Awake();

        int32_t count = 0;
        float ratio = 0.0f;
        Ref<String> label;
        Mood mood = Mood::Calm;
        Ref<Array<int32_t>> numbers;
        Ref<List<Ref<String>>> names;
        Ref<Array<Ref<String>>> titles;
        Ref<Settings> settings;
        Ref<Messenger> partner;
        Ref<TarvoEngine::Transform> target;
        // Stored listeners only; never invoked.
        Ref<TarvoEngine::Events::TarvoEvent<>> signal;
    };

    // Starts one coroutine of each kind of wait from Start.
    class CoroutineRunner : public Messenger
    {
        TARVO_CLASS_NAMED(CoroutineRunner, Messenger, "CoroutineRunner", kNamespace, kImage)
    public:
        void Start();

        // Each writes when it resumes.
        Ref<IEnumerator> AfterNull();
        Ref<IEnumerator> AfterSeconds();
        Ref<IEnumerator> AfterFixedUpdate();
        Ref<IEnumerator> AfterEndOfFrame();
        Ref<IEnumerator> AfterInner();
        Ref<IEnumerator> Inner();
    };

    // Throws from Update in the frame throwFrame.
    class Thrower : public Messenger
    {
        TARVO_CLASS_NAMED(Thrower, Messenger, "Thrower", kNamespace, kImage)
    public:
        void Update();

        int32_t throwFrame = 0;
    };

    // Awake writes the global generator's first value.
    class RandomDraw : public Messenger
    {
        TARVO_CLASS_NAMED(RandomDraw, Messenger, "RandomDraw", kNamespace, kImage)
    public:
        void Awake();
    };

    // Update writes the active input device's sticks and whether its first
    // action button is pressed.
    class InputEcho : public Messenger
    {
        TARVO_CLASS_NAMED(InputEcho, Messenger, "InputEcho", kNamespace, kImage)
    public:
        void Update();
    };

    // Start instantiates prefab and writes "Spawned <the copy's name>", or
    // "Spawned none" without a prefab.
    class PrefabSpawner : public Messenger
    {
        TARVO_CLASS_NAMED(PrefabSpawner, Messenger, "PrefabSpawner", kNamespace, kImage)
    public:
        void Start();

        Ref<TarvoEngine::GameObject> prefab;
    };

    // At the end of each listed frame, one line each beginning
    // "probe <frame> ": "object <name> <x> <y> <z>" (the floats' bit patterns
    // in hexadecimal, or "none" when no object has the name) for each named
    // object, followed for a RectTransform by "rect <name> <width> <height>
    // <x> <y> <z> <scale x>" (its rectangle's size, position and local
    // scale, bit patterns likewise), for a SpriteRenderer by "sprite <name>
    // <sprite name>" ("none" without a sprite), "player <health> <current weapon>" (or
    // "player none"),
    // "counters" with the level's statistics counters in order, "collected"
    // with a 0 or 1 per collectable item, "levelComplete 0|1", and
    // "alarmed A spawned S enemies E": the unarmed enemies whose alarm is
    // raised, the spawns the timed pool spawners counted, the armed enemies
    // alive. Lines leave out the frame word, so they never read as
    // behaviour messages.
    class LevelProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(LevelProbe, TarvoEngine::MonoBehaviour, "LevelProbe", kNamespace, kImage)
    public:
        void LateUpdate();

        Ref<Array<int32_t>> frames;
        Ref<List<Ref<String>>> objects;
    };

    // Start makes a local notification, sets every field, reads each back
    // and writes it: "NotificationNotes.Field <field> <value>".
    class NotificationNotes : public Messenger
    {
        TARVO_CLASS_NAMED(NotificationNotes, Messenger, "NotificationNotes", kNamespace, kImage)
    public:
        void Start();
    };

    // The script method the test build's planned unhandled failure raises
    // from, so the exception's stack trace has a script frame to list.
    class PlannedFailure : public ScriptObject
    {
        TARVO_CLASS_NAMED(PlannedFailure, ScriptObject, "PlannedFailure", kNamespace, kImage)
    public:
        static void RaiseAfterFrame(int32_t frame);
    };

    // Quits the application from Update in the frame quitFrame (0: never).
    class Quitter : public Messenger
    {
        TARVO_CLASS_NAMED(Quitter, Messenger, "Quitter", kNamespace, kImage)
    public:
        void Update();

        int32_t quitFrame = 0;
    };
}

namespace PlayerTests
{
    // The frame count scripts read now when frames lists it (null lists
    // none), else -1: the probes log only at their listed frames.
    int32_t ListedFrameNow(const Ref<Array<int32_t>>& frames);
    // The shortest text that reads back as the value, in any locale.
    std::string Number(float value);
    // The float's bit pattern in eight hexadecimal digits: it reads back exactly.
    std::string FloatBits(float value);
    // Writes the line through Debug.Log.
    void LogLine(const std::string& line);
}

// Registers the image's classes; answers the number refused.
int32_t RegisterPlayerTestScriptClasses();
