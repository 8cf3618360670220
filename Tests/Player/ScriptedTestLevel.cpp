/*
 * Builds the description of a test level and fills in its script fields once the behaviours exist.
 * MakeScriptedTestLevel returns plain lists of objects, behaviours and execution orders, plus a
 * fill callback that keeps the quit frame. When that callback is run with the level's contents, it
 * looks up behaviours by object and class name, writes their fields and attaches the signal
 * listener last. A failed lookup makes the callback return false.
 */
#include "Tests/Player/ScriptedTestLevel.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

namespace
{
using namespace PlayerTests;

template<class T>
Ref<T> FindBehaviourScript(const ScriptedLevelContents& contents, const char* object, const char* className)
{
    // The name lookup yields a native behaviour; its script object is then cast to T, so T may be
    // a base of className, as with Messenger for a CoroutineRunner.
    return As<T>(Ref<ScriptObject>::FromObject(ToScriptObject(contents.FindBehaviour(object, className))));
}

bool FillFields(const ScriptedLevelContents& contents, int32_t quitFrame)
{
    // Declared before the references so that it is destroyed after them.
    ScriptFrameScope frame;
    Ref<FieldHolder> holder = FindBehaviourScript<FieldHolder>(contents, "Holder", "PlayerTests.FieldHolder");
    Ref<Thrower> thrower = FindBehaviourScript<Thrower>(contents, "Thrower", "PlayerTests.Thrower");
    Ref<Quitter> quitter = FindBehaviourScript<Quitter>(contents, "Quitter", "PlayerTests.Quitter");
    Ref<Messenger> partner = FindBehaviourScript<Messenger>(contents, "Runner", "PlayerTests.CoroutineRunner");
    Ref<TarvoEngine::Transform> target = As<TarvoEngine::Transform>(Ref<ScriptObject>::FromObject(ToScriptObject(contents.FindTransform("Child"))));
    // Checked before the first write, so a failed lookup leaves the fields untouched.
    if (holder == nullptr || thrower == nullptr || quitter == nullptr || partner == nullptr || target == nullptr)
        return false;
    // ExpectScriptedFrames compares these values with one exact "Fields" line, so a change here
    // needs the same change there.
    holder->count = 7;
    holder->ratio = 2.5f;
    holder->label = String::NewFromUTF8("seven");
    holder->mood = Mood::Grim;
    holder->numbers = Array<int32_t>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        (*holder->numbers)[i] = i + 1;
    holder->names = New<List<Ref<String>>>();
    holder->names->Add(String::NewFromUTF8("alpha"));
    holder->names->Add(String::NewFromUTF8("beta"));
    holder->titles = Array<Ref<String>>::New(2);
    holder->titles->Set(0, String::NewFromUTF8("first"));
    holder->titles->Set(1, String::NewFromUTF8("second"));
    holder->settings = New<Settings>();
    holder->settings->level = 4;
    holder->settings->title = String::NewFromUTF8("deep");
    holder->partner = partner;
    holder->target = target;
    thrower->throwFrame = kThrowFrame;
    quitter->quitFrame = quitFrame;
    return SetSignalListener(contents, "Holder", "Runner", "PlayerTests.CoroutineRunner", "LateUpdate");
}
}

// Each successful call stores a new event, so a second call on the same holder replaces the
// earlier listener. The method name is stored as text and not checked here: a misspelt one still
// returns true.
bool SetSignalListener(const ScriptedLevelContents& contents, const char* holderObject, const char* targetObject, const char* targetClass,
    const char* method)
{
    using namespace TarvoEngine::Events;
    ScriptFrameScope frame;
    Ref<FieldHolder> holder = FindBehaviourScript<FieldHolder>(contents, holderObject, "PlayerTests.FieldHolder");
    Ref<Messenger> target = FindBehaviourScript<Messenger>(contents, targetObject, targetClass);
    if (holder == nullptr || target == nullptr)
        return false;
    Ref<SerializedListener> listener = New<SerializedListener>();
    listener->m_TargetObject = target;
    listener->m_Method = String::NewFromUTF8(method);
    listener->m_ArgumentMode = ListenerArgumentMode::Void;
    holder->signal = New<TarvoEvent<>>();
    holder->signal->m_SerializedListeners->m_Entries->Add(listener);
    return true;
}

// A nonzero quitFrame must be above kThrowFrame + 1, here 7, for ExpectScriptedFrames to find the
// thrower's next Update; the quit test passes 10.
ScriptedLevel MakeScriptedTestLevel(int32_t quitFrame)
{
    ScriptedLevel level;
    // Positions are relative to the parent: Child at (1, 2, 3) under Parent at (10, 0, 0) is
    // logged at (11, 2, 3).
    level.objects = {
        { "Early", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Parent", nullptr, true, Vector3f(10.0f, 0.0f, 0.0f) },
        { "Child", "Parent", true, Vector3f(1.0f, 2.0f, 3.0f) },
        { "Holder", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Runner", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Thrower", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Quitter", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Idle", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Sleeper", nullptr, false, Vector3f(0.0f, 0.0f, 0.0f) },
    };
    // Idle and Sleeper differ on purpose: a disabled behaviour on an active object still gets
    // Awake, one on an inactive object gets no message.
    level.behaviours = {
        { "Early", "PlayerTests.EarlyMessenger", true },
        { "Parent", "PlayerTests.Messenger", true },
        { "Child", "PlayerTests.Messenger", true },
        { "Holder", "PlayerTests.FieldHolder", true },
        { "Runner", "PlayerTests.CoroutineRunner", true },
        { "Thrower", "PlayerTests.Thrower", true },
        { "Quitter", "PlayerTests.Quitter", true },
        { "Idle", "PlayerTests.Messenger", false },
        { "Sleeper", "PlayerTests.Messenger", true },
    };
    level.orders = { { "PlayerTests.EarlyMessenger", -100 } };
    // Captured by value, because the callback outlives this call's parameter.
    level.fill = [quitFrame](const ScriptedLevelContents& contents) { return FillFields(contents, quitFrame); };
    return level;
}
