// The player's test build: the player program with test-only classes, the
// script bridge with the engine's and the player tests' script images, and
// reports that the whole-player tests read from its output. It prints the
// first scene's GameObjects with their parents, the preloaded variant
// collections warmed up before the first frame, witnesses of the shutdown
// passes, the frames run, the objects still registered and whether the
// script runtime still runs after shutdown, the GL contexts and the threads
// left at the end of the process, naming each thread but the main one;
// every error, assert and exception logged is repeated on a line of its own.
// After graphics start-up it lists the custom animation bindings the classes
// registered: "animation binding CLASS NUMBER".
// Each animation clip loaded is reported once, after the scene that loaded
// it, with its range: "clip NAME range START STOP" (floats with %.9g).
// After the first and the tenth frame each audio clip reports the load state
// of its sound: "audio clip NAME state N frame F"; "-play-audio-clip NAME"
// plays that clip after the first frame on a channel of its own ("audio
// clip NAME channel playing|none"). "-play-download-clip FILE" plays a
// file as a finished download (DownloadClipProbe.h); "-play-user-clip HZ" a
// clip the script API makes (UserClipProbe.h); "-mixer-set-float NAME VALUE
// FRAME" sets a mixer parameter after that frame (MixerProbe.h).
// A quit from scripts goes through its quit handler. "-director-probe" runs
// the director probe's graphs (DirectorProbe.h) in the first frames;
// "-animation-playable-probe" an animation graph (AnimationPlayableProbe.h);
// "-animator-probe" an Animator fed by a graph (AnimatorProbe.h).
// "-controller-playable-probe" an animator controller in its playable
// (ControllerPlayableProbe.h). "-behaviour-probe" a script's state machine
// behaviour on an Animator's controller (BehaviourProbe.h).
// "-target-matching-probe" target matching of a scene's actor
// (TargetMatchingProbe.h).
// "-pause-at-frame N" resigns the application after frame N and makes it
// active again half a second of host time later. "-report-splash" reports
// the frames at which the splash screen's fade begins, the first scene
// loads, the splash finishes and input starts. "-random-seed N" seeds the
// engine's global generator before the first scene loads. "-input-script
// <file>" feeds a scripted controller the file's line in force, once per
// frame before the input kit's update (so before the scripts' Update); a
// script that cannot be read or parsed ends the program with status 2
// before anything starts; its touch lines become the headless host's
// touches, or in a window their finger 0 the mouse's button 0, each before
// its frame starts; its typing lines go to the shell's keyboard stand-in
// as the window's typing does, before the frame's scripts. A run capped by "-frames" keeps the virtual clock
// in a window too ("-window"), so its frames are those of the same run
// headless. "-deliver-notifications" delivers local and remote
// notifications (NotificationDelivery.h). "-game-kit sample" installs the
// game-service framework's sample world (GameKitSample.h), runs its
// completions once per frame and writes each request that reached it:
// "game kit <request> frame N". "-network-server PORT" and
// "-network-connect HOST:PORT" start the game networking after the first
// scene loads, "-network-master-server PORT" adds a master server on
// 127.0.0.1 (NetworkProbe.h).
// The crash capture is installed first, as in the player;
// "-report-draw-calls" reports each frame's draw calls (DrawCallReport.h).
// "-unhandled-exception-at-frame N" lets a script exception escape a thread
// entry on the main thread after frame N, which ends the process as a crash.
// "-play-movie FILE" plays a full-screen movie after the first frame
// (MovieProbe.h). A touch line "frame touches cancel" cancels the fingers
// down, as the system does. Once a scene probe has started (SceneProbe.h)
// the frames of "-capture-frames" are captured only while it marks its
// scene running; those falling in a scene's load are held back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "Classes/DesktopWindowInput.h"
#include "Classes/Displays/FrameCapture.h"
#include "Classes/PlayerEntry.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Classes/TarvoPlayerEntry.h"
#include "Platform/GameKit/GameKitFramework.h"
#include "Platform/GameKit/GameKitSample.h"
#include "Platform/GameKit/GameKitWorld.h"
#include "Platform/CrashReport/CrashCapture.h"
#include "Platform/InputKit/InputScript.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/HeadlessInputSource.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/UserFolders.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/Animation/Binding/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Math/Random.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/Invocation/ScriptInvocation.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Exceptions/UnhandledExceptions.h"
#include "Platform/ScriptRuntime/ScriptRuntime.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingBridgeImplementation.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/Program.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/VariantCache.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Rendering/ShaderRendering/ShaderVariantCollection.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Tests/PlayerTestBuild/NotificationDelivery.h"
#include "Tests/PlayerTestBuild/AnimationPlayableProbe.h"
#include "Tests/PlayerTestBuild/AnimatorProbe.h"
#include "Tests/PlayerTestBuild/BehaviourProbe.h"
#include "Tests/PlayerTestBuild/ControllerPlayableProbe.h"
#include "Tests/PlayerTestBuild/TargetMatchingProbe.h"
#include "Tests/PlayerTestBuild/DirectorProbe.h"
#include "Tests/PlayerTestBuild/AudioSourceProbe.h"
#include "Tests/PlayerTestBuild/UserClipProbe.h"
#include "Tests/PlayerTestBuild/MixerProbe.h"
#include "Tests/PlayerTestBuild/SceneProbe.h"
#include "Tests/PlayerTestBuild/DownloadClipProbe.h"
#include "Tests/PlayerTestBuild/DrawCallReport.h"
#include "Tests/PlayerTestBuild/MovieProbe.h"
#include "Tests/PlayerTestBuild/NetworkTestView.h"
#include "Tests/PlayerTestBuild/PlayerTestClasses.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

namespace
{
// A slot no step of this system fills (step 52).
constexpr int32_t kFrameCounterSlot = 55;
// A free slot before the input kit's update.
constexpr int32_t kInputScriptSlot = 22;
// A free slot after the frame's last step.
constexpr int32_t kScriptedTouchesSlot = 108;
// A free slot after the frame's rendering, before the present.
constexpr int32_t kDrawCallReportSlot = 93;
constexpr int kOptionFaultExitStatus = 2;
constexpr uint32_t kHideFlagKeptAcrossScenes = 4;

constexpr double kPauseSeconds = 0.5;

int s_Frames = 0;
int s_PauseAtFrame = -1;
int s_UnhandledExceptionFrame = -1;
int32_t s_KeptObjectID = 0;
bool s_ReportSplash = false;
bool s_DeliverNotifications = false;
bool s_GameKitSample = false;
size_t s_GameKitJournalWritten = 0;
bool s_DirectorProbe = false;
bool s_AnimationPlayableProbe = false;
bool s_AnimatorProbe = false;
bool s_ControllerPlayableProbe = false;
bool s_BehaviourProbe = false;
bool s_TargetMatchingProbe = false;
bool s_ReportDrawCalls = false;
std::string s_PlayedClip;
bool s_SplashFinishedReported = false;
bool s_InputStartReported = false;
bool s_Seeded = false;
uint32_t s_RandomSeed = 0;
InputScript s_InputScript;
InputKitDevice* s_ScriptedController = nullptr;

// "logged error: " and the message's first line.
void ReportLoggedError(const char* message, const char*, LogType type, bool)
{
    if (type != kLogTypeError && type != kLogTypeAssert && type != kLogTypeException)
        return;
    const char* end = strchr(message, '\n');
    printf("logged error: %.*s\n", int(end != nullptr ? end - message : strlen(message)), message);
    fflush(stdout);
}

void PostLifeCycleEvent(void* event)
{
    if (HostApplication* application = HostApplication::Shared())
        application->PostLifeCycleEvent(static_cast<HostLifeCycleEvent>(reinterpret_cast<intptr_t>(event)));
}

void ReportSplashEvent(const char* event)
{
    printf("%s at frame %d\n", event, s_Frames);
    fflush(stdout);
}

// The framework's completions of the frame, then what reached it since the
// last frame.
void RunGameKitFrame()
{
    RunGameKitCompletions();
    const std::vector<core::string>& journal = GetGameKitJournal();
    for (; s_GameKitJournalWritten < journal.size(); ++s_GameKitJournalWritten)
        printf("game kit %s frame %d\n", journal[s_GameKitJournalWritten].c_str(), s_Frames);
}

void ReportAudioClipStates()
{
    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::AudioClip, clips, true);
    for (Object* clip : clips)
    {
        SampleClip& sampleClip = static_cast<SampleClip&>(*clip);
        printf("audio clip %s state %d frame %d\n", clip->GetName(), sampleClip.GetLoadState(), s_Frames);
        if (s_Frames != 1 || s_PlayedClip != clip->GetName())
            continue;
        const SoundChannel channel = sampleClip.CreateChannel(false);
        bool playing = false;
        if (!channel.IsNull())
            channel->isPlaying(&playing);
        printf("audio clip %s channel %s\n", clip->GetName(), playing ? "playing" : "none");
    }
    fflush(stdout);
}

// "particles F NAME COUNT" for every particle system after frame F's
// particle update.
void ReportParticleCounts()
{
    dynamic_array<Object*> systems(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::ParticleSystem, systems, false);
    for (Object* object : systems)
    {
        const ParticleSystem& system = static_cast<const ParticleSystem&>(*object);
        const GameObject* gameObject = system.GetGameObject();
        printf("particles %d %s %zu\n", s_Frames, gameObject != nullptr ? gameObject->GetName() : "(none)", system.GetParticleCount());
    }
    if (!systems.empty())
        fflush(stdout);
}

// Raised from a script method, so that its stack trace lists that frame,
// then let out of the invocation that caught it: it escapes the thread
// entry with the frames it recorded.
void RaiseUnhandledException(void*)
{
    ScriptAccessScope access;
    int32_t frame = s_Frames;
    void* args[] = { &frame };
    ScriptObject* raised = nullptr;
    const ScriptMethodInfo* method = ScriptLookup::FindMethod(PlayerTests::PlannedFailure::StaticClass(), "RaiseAfterFrame", 1);
    ScriptRuntime::InvokeMethod(method, nullptr, args, &raised);
    Exception* exception = static_cast<Exception*>(raised);
    ScriptRuntime::SetExceptionInFlight(exception);
    ThrowScriptException(exception);
}

void FeedScriptedTouches(int32_t frame);

void CountFrame()
{
    ReportParticleCounts();
    ReportMovieEnd(s_Frames + 1);
    ++s_Frames;
    if (s_GameKitSample)
        RunGameKitFrame();
    if (s_DeliverNotifications)
        DeliverNotificationsAtFrame(s_Frames);
    NetworkProbe::Frame();
    if (s_DirectorProbe)
        StepDirectorProbe(s_Frames);
    if (s_AnimationPlayableProbe)
        StepAnimationPlayableProbe(s_Frames);
    if (s_AnimatorProbe)
        StepAnimatorProbe(s_Frames);
    if (s_ControllerPlayableProbe)
        StepControllerPlayableProbe(s_Frames);
    if (s_BehaviourProbe)
        StepBehaviourProbe(s_Frames);
    if (s_TargetMatchingProbe)
        StepTargetMatchingProbe(s_Frames);
    if (s_Frames == 1 || s_Frames == 10)
        ReportAudioClipStates();
    if (s_Frames == 1)
    {
        PlayDownloadClip();
        PlayUserClip();
        StartMovie(s_Frames, &FeedScriptedTouches);
    }
    ReportAudioSources(s_Frames);
    StepMixerProbe(s_Frames);
    if (s_Frames == s_UnhandledExceptionFrame)
        ScriptRuntime::RunThreadEntry(&RaiseUnhandledException, nullptr);
    if (s_ReportSplash && !s_InputStartReported && HasTarvoInputStarted())
    {
        s_InputStartReported = true;
        ReportSplashEvent("input started");
    }
    if (s_Frames != s_PauseAtFrame)
        return;
    printf("resigning after frame %d\n", s_Frames);
    fflush(stdout);
    PostLifeCycleEvent(reinterpret_cast<void*>(intptr_t(kHostWillResignActive)));
    HostRunLoop::Main().PerformAfterDelay(kPauseSeconds, &PostLifeCycleEvent, reinterpret_cast<void*>(intptr_t(kHostDidBecomeActive)));
}

// The line in force for the frame about to run: frames count from 1, and
// the counter moves at the end of the frame's updates.
void FeedInputScript()
{
    if (ScriptableDeviceSource* source = GetHostDeviceSource())
        s_InputScript.Apply(s_Frames + 1, *source, *s_ScriptedController);
}

// The touch lines' fingers of the frame: as a platform's touches they come
// before the frame starts, so they are fed at the end of the one before.
// Headless they are the host's touches; in a window finger 0 drives the
// mouse's button 0, whose events the window reads as the frame starts
// (other fingers have no mouse to drive).
void FeedScriptedTouches(int32_t frame)
{
    const InputScript::TouchFingers& fingers = s_InputScript.FingersAt(frame);
    if (HostWindow::Main() != nullptr)
    {
        const auto finger = std::find_if(fingers.begin(), fingers.end(), [](const InputScript::TouchFinger& down) { return down.id == 0; });
        DriveWindowMouse(finger != fingers.end(), finger != fingers.end() ? finger->position : Vector2f());
        return;
    }
    HeadlessInputSource* headless = dynamic_cast<HeadlessInputSource*>(GetInputSource());
    if (headless == nullptr)
        return;
    if (s_InputScript.CancelsTouchesAt(frame))
    {
        headless->Touches().CancelFingers(0.0f);
        return;
    }
    ScriptedTouches::Fingers down;
    for (const InputScript::TouchFinger& finger : fingers)
    {
        ScriptedTouches::Finger touch;
        touch.id = finger.id;
        touch.position = finger.position;
        down.push_back(touch);
    }
    headless->Touches().SetFingers(down, 0.0f);
}

// The frame counter has moved past the frame that ends.
void FeedNextFrameTouches()
{
    FeedScriptedTouches(s_Frames + 1 + MovieTouchFrames());
}

// The key lines' keys for the frame about to run, pressed and released
// through the input manager against those the last line held.
void FeedScriptedKeys()
{
    static InputScript::KeyCodes s_Held;
    InputManager* input = GetInputManager();
    if (input == nullptr)
        return;
    const InputScript::KeyCodes& keys = s_InputScript.KeysAt(s_Frames + 1);
    for (const int32_t code : s_Held)
        if (std::find(keys.begin(), keys.end(), code) == keys.end())
            input->SetKeyState(code, false);
    for (const int32_t code : keys)
        input->SetKeyState(code, true);
    s_Held = keys;
}

// The typing lines of the frame about to run, on the shell's keyboard
// stand-in as the desktop window's typing goes.
void FeedScriptedTyping()
{
    // By InputScript::TextLine::Kind.
    const WindowTextEdit::Kind kEditKinds[] = { WindowTextEdit::kText, WindowTextEdit::kReturn, WindowTextEdit::kEscape, WindowTextEdit::kBackspace };
    std::vector<WindowTextEdit> edits;
    for (const InputScript::TextLine& line : s_InputScript.TypingAt(s_Frames + 1))
        edits.push_back({ kEditKinds[line.kind], line.text });
    TypeOnKeyboard(edits);
}

// The controller's line, the keys and the typing of the frame about to run.
void FeedScriptedInput()
{
    if (s_ScriptedController != nullptr)
        FeedInputScript();
    if (!s_InputScript.GetKeyLines().empty())
        FeedScriptedKeys();
    FeedScriptedTyping();
}

// The input manager's key names (its name map is made only once the
// engine runs, after the script is read).
int32_t KeyCodeOfName(const core::string& name)
{
    for (int32_t code = kKeyCodeCount - 1; code > 0; --code)
        if (name == KeyToString(code))
            return code;
    return 0;
}

// The script's file, parsed; false after saying why.
bool ReadInputScript(const char* path)
{
    std::string text;
    FILE* file = fopen(path, "rb");
    if (file == nullptr)
    {
        printf("input script %s: cannot be read\n", path);
        return false;
    }
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        text.append(buffer, read);
    fclose(file);
    core::string error;
    if (!s_InputScript.Parse(text.c_str(), error, &KeyCodeOfName))
    {
        printf("input script %s: %s\n", path, error.c_str());
        return false;
    }
    return true;
}

// The scene's GameObjects as "name under parent", sorted, one line each.
void ReportHierarchy()
{
    if (s_ReportSplash)
        ReportSplashEvent("scene loaded");
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::GameObject, objects, true);
    std::vector<std::string> lines;
    for (Object* object : objects)
    {
        const GameObject& gameObject = static_cast<const GameObject&>(*object);
        const Transform* transform = gameObject.FindTransform();
        const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        const char* parentName = parent != nullptr && parent->GetGameObject() != nullptr ? parent->GetGameObject()->GetName() : "(root)";
        lines.push_back(std::string("GameObject ") + gameObject.GetName() + " under " + parentName);
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        printf("%s\n", line.c_str());
    fflush(stdout);
}

void ReportLoadedClips()
{
    static std::vector<int32_t> s_Reported;
    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::AnimationClip, clips, true);
    std::vector<std::string> lines;
    for (Object* object : clips)
    {
        if (std::find(s_Reported.begin(), s_Reported.end(), object->GetInstanceID()) != s_Reported.end())
            continue;
        s_Reported.push_back(object->GetInstanceID());
        const std::pair<float, float> range = static_cast<AnimationClip*>(object)->GetRange();
        char line[256];
        snprintf(line, sizeof(line), "clip %s range %.9g %.9g", object->GetName(), double(range.first), double(range.second));
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        printf("%s\n", line.c_str());
    fflush(stdout);
}

// A quit from scripts ends the process as the shell would, after saying so:
// the engine is cleaned up and the reports are written by then.
void QuitFromScripts()
{
    printf("quit handler: exiting\n");
    fflush(stdout);
    exit(0);
}

// After the global assets: the frame counter and the shutdown witnesses,
// made at run time so that their instance IDs come before every loaded
// object's.
void PrepareTestRun()
{
    GetPlayerLoopCallbacks().steps[kFrameCounterSlot] = &CountFrame;
    if (s_ReportDrawCalls)
        GetPlayerLoopCallbacks().steps[kDrawCallReportSlot] = [] { DrawCallReport::Report(s_Frames); };
    if (s_Seeded)
        GetGlobalRandom().SetSeed(s_RandomSeed);
    ScriptableDeviceSource* source = GetHostDeviceSource();
    if (!s_InputScript.GetLines().empty() && source != nullptr)
        s_ScriptedController = &source->AddController("input script");
    if (s_ScriptedController != nullptr || !s_InputScript.GetKeyLines().empty() || !s_InputScript.GetTextLines().empty())
        GetPlayerLoopCallbacks().steps[kInputScriptSlot] = &FeedScriptedInput;
    if (!s_InputScript.GetTouchLines().empty())
    {
        FeedScriptedTouches(1);
        GetPlayerLoopCallbacks().steps[kScriptedTouchesSlot] = &FeedNextFrameTouches;
    }
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        ShutdownWitness::s_PlayerSettingsID = settings->GetInstanceID();
    Object* kept = Object::Produce(&ShutdownWitness::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault);
    kept->SetHideFlags(kHideFlagKeptAcrossScenes);
    s_KeptObjectID = kept->GetInstanceID();
    Object::Produce(&ShutdownManagerWitness::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault);
    if (TarvoAppController* controller = TarvoAppController::Current())
        controller->SetQuitHandler(&QuitFromScripts);
}

void ReportKeptObject()
{
    const InstanceIDMap* map = GetInstanceIDMap();
    printf("after the scene objects: kept object %s\n", map != nullptr && map->Find(s_KeptObjectID) != nullptr ? "alive" : "gone");
    fflush(stdout);
}

// The keyword sets the programs of the shader's passes chose a variant for:
// only applying a pass chooses one.
size_t CountChosenVariants(const Shader& shader)
{
    size_t chosen = 0;
    if (const Varnith::RuntimeShader* runtime = shader.GetRuntimeShader())
        for (const Varnith::SubShader* subShader : runtime->subShaders)
            for (const Varnith::Pass* pass : subShader->passes)
                for (const Varnith::Program* program : pass->state.programs)
                    chosen += program != nullptr ? program->GetVariantCache().GetCount() : 0;
    return chosen;
}

// After graphics start-up: every custom animation binding the classes
// registered with the animation module, in registration order.
void ReportAnimationBindings()
{
    if (const GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache())
        for (const GenericAnimationBindingCache::Registration& registration : cache->GetRegistrations())
            printf("animation binding %s %d\n", registration.type->className, registration.customBindingType);
    fflush(stdout);
}

// After graphics start-up, before the first frame: how many of the graphics
// settings' preloaded variant collections are warmed up, and the variants
// their shaders' programs have chosen by then.
void ReportPreloadedVariants()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr || settings->m_PreloadedShaders.empty())
        return;
    size_t warmed = 0;
    size_t chosen = 0;
    for (const ShaderVariantCollectionReference& reference : settings->m_PreloadedShaders)
    {
        const ShaderVariantCollection* collection = static_cast<const ShaderVariantCollection*>(ResolveReference(reference));
        if (collection == nullptr || !collection->warmedUp)
            continue;
        ++warmed;
        for (const auto& entry : collection->shaders)
            if (const Object* shader = InstanceIDToObject(entry.first); shader != nullptr && shader->IsDerivedFrom(&TypeRecords::Shader))
                chosen += CountChosenVariants(*static_cast<const Shader*>(shader));
    }
    printf("preloaded variant collections warmed up: %zu of %zu, variants chosen: %zu\n", warmed, settings->m_PreloadedShaders.size(), chosen);
    fflush(stdout);
}

// The threads of the process; every one but the main thread is named.
int ReportThreads()
{
    int threads = 0;
    const std::string self = std::to_string(getpid());
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(tasks))
        {
            if (entry->d_name[0] == '.')
                continue;
            ++threads;
            if (self == entry->d_name)
                continue;
            char name[64] = "?";
            if (FILE* comm = fopen((std::string("/proc/self/task/") + entry->d_name + "/comm").c_str(), "r"))
            {
                if (fgets(name, sizeof(name), comm) == nullptr)
                    name[0] = '\0';
                fclose(comm);
            }
            name[strcspn(name, "\n")] = '\0';
            printf("thread left: %s\n", name);
        }
        closedir(tasks);
    }
    return threads;
}

// The player's entry with the reports after shutdown.
class ReportingPlayerEntry final : public IPlayerEntry
{
public:
    explicit ReportingPlayerEntry(IPlayerEntry& player) : m_Player(player) {}

    void InitializeProcess() override { m_Player.InitializeProcess(); }
    bool InitEngineNoGraphics(const char* dataFolder, const char* applicationFolder) override
    {
        return m_Player.InitEngineNoGraphics(dataFolder, applicationFolder);
    }
    bool InitEngineGraphics() override { return m_Player.InitEngineGraphics(); }
    AsyncOperation* LoadFirstScene(bool async, bool& filesRead) override { return m_Player.LoadFirstScene(async, filesRead); }
    bool StartFilesReportedCorrupt() const override { return m_Player.StartFilesReportedCorrupt(); }
    void SetPause(int32_t state, bool notify) override { m_Player.SetPause(state, notify); }
    int32_t GetPause() const override { return m_Player.GetPause(); }
    void SetFocus(bool focus) override { m_Player.SetFocus(focus); }
    void LowMemory() override { m_Player.LowMemory(); }
    bool Cleanup(bool force) override
    {
        printf("frames run: %d\n", s_Frames);
        const bool quit = m_Player.Cleanup(force);
        const InstanceIDMap* map = GetInstanceIDMap();
        printf("objects still registered: %zu\n", map != nullptr ? map->size() : size_t(0));
        if (quit)
            printf("script runtime %s, engine script classes %s\n", ScriptRuntime::IsInitialized() ? "running" : "stopped",
                FindEngineScriptClasses() != nullptr ? "cached" : "released");
        fflush(stdout);
        return quit;
    }
    void CleanupProcess() override
    {
        m_Player.CleanupProcess();
        printf("GL contexts left: %d\n", HostGLContext::CountLive());
        printf("threads left: %d\n", ReportThreads());
        fflush(stdout);
    }
    bool IsSplashScreenEnabled() override { return m_Player.IsSplashScreenEnabled(); }
    void BeginSplashScreen() override { m_Player.BeginSplashScreen(); }
    bool UpdateSplashScreen() override
    {
        const bool finished = m_Player.UpdateSplashScreen();
        if (finished && s_ReportSplash && !s_SplashFinishedReported)
        {
            s_SplashFinishedReported = true;
            ReportSplashEvent("splash finished");
        }
        return finished;
    }
    bool IsSplashScreenFading() override { return m_Player.IsSplashScreenFading(); }
    void BeginSplashScreenFade() override
    {
        if (s_ReportSplash)
            ReportSplashEvent("splash fade begun");
        m_Player.BeginSplashScreenFade();
    }
    void PauseSplashScreenTimer(bool paused) override { m_Player.PauseSplashScreenTimer(paused); }

private:
    IPlayerEntry& m_Player;
};

// The script images join when the classes register: the shell has started
// the script runtime by then.
void RegisterLibraryAndTestClasses()
{
    RegisterLibraryClasses();
    RegisterPlayerTestClasses();
    RegisterNetworkTestViewClass();
    if (RegisterScriptImages() != 0 || RegisterPlayerTestScriptClasses() != 0)
        printf("a script image refused some of its classes\n");
}
}

int main(int argc, char** argv)
{
    InstallCrashCapture(GetCachesPath());
    static const RegistrationLists s_Lists = { &RegisterStaticallyLinkedModules, &RegisterAllInternalCalls, &RegisterLibraryAndTestClasses };
    SetRegistrationLists(&s_Lists);
    InstallScriptingBridge();
    if (!ReadMovieOptions(argc, argv))
        return kOptionFaultExitStatus;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "-pause-at-frame") == 0 && i + 1 < argc)
            s_PauseAtFrame = atoi(argv[i + 1]);
        if (strcmp(argv[i], "-unhandled-exception-at-frame") == 0 && i + 1 < argc)
            s_UnhandledExceptionFrame = atoi(argv[i + 1]);
        if (strcmp(argv[i], "-random-seed") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            const unsigned long seed = strtoul(argv[i + 1], &end, 10);
            if (end == argv[i + 1] || *end != '\0' || seed > UINT32_MAX)
            {
                printf("-random-seed %s: not a number from 0 to %u\n", argv[i + 1], UINT32_MAX);
                return kOptionFaultExitStatus;
            }
            s_Seeded = true;
            s_RandomSeed = uint32_t(seed);
        }
        if (strcmp(argv[i], "-input-script") == 0 && i + 1 >= argc)
        {
            printf("-input-script: a file is needed\n");
            return kOptionFaultExitStatus;
        }
        if (strcmp(argv[i], "-input-script") == 0 && !ReadInputScript(argv[i + 1]))
            return kOptionFaultExitStatus;
        if ((strcmp(argv[i], "-network-server") == 0 || strcmp(argv[i], "-network-connect") == 0 || strcmp(argv[i], "-network-master-server") == 0)
            && (i + 1 >= argc || !NetworkProbe::ReadOption(argv[i], argv[i + 1])))
        {
            if (i + 1 >= argc)
                printf("%s: a value is needed\n", argv[i]);
            return kOptionFaultExitStatus;
        }
        s_ReportSplash = s_ReportSplash || strcmp(argv[i], "-report-splash") == 0;
        s_DeliverNotifications = s_DeliverNotifications || strcmp(argv[i], "-deliver-notifications") == 0;
        if (strcmp(argv[i], "-game-kit") == 0 && (i + 1 >= argc || strcmp(argv[i + 1], "sample") != 0))
        {
            printf("-game-kit: only \"sample\" is known\n");
            return kOptionFaultExitStatus;
        }
        s_GameKitSample = s_GameKitSample || strcmp(argv[i], "-game-kit") == 0;
        s_DirectorProbe = s_DirectorProbe || strcmp(argv[i], "-director-probe") == 0;
        s_AnimationPlayableProbe = s_AnimationPlayableProbe || strcmp(argv[i], "-animation-playable-probe") == 0;
        s_AnimatorProbe = s_AnimatorProbe || strcmp(argv[i], "-animator-probe") == 0;
        s_ControllerPlayableProbe = s_ControllerPlayableProbe || strcmp(argv[i], "-controller-playable-probe") == 0;
        s_BehaviourProbe = s_BehaviourProbe || strcmp(argv[i], "-behaviour-probe") == 0;
        s_TargetMatchingProbe = s_TargetMatchingProbe || strcmp(argv[i], "-target-matching-probe") == 0;
        s_ReportDrawCalls = s_ReportDrawCalls || strcmp(argv[i], "-report-draw-calls") == 0;
        if (strcmp(argv[i], "-play-audio-clip") == 0 && i + 1 < argc)
            s_PlayedClip = argv[i + 1];
        if (strcmp(argv[i], "-play-download-clip") == 0 && i + 1 < argc)
            SetDownloadClipFile(argv[i + 1]);
        if (strcmp(argv[i], "-mixer-set-float") == 0 && (i + 3 >= argc || !ReadMixerProbeOption(argv[i + 1], argv[i + 2], argv[i + 3])))
        {
            printf("-mixer-set-float: a name, a value and a frame from 1 on are needed\n");
            return kOptionFaultExitStatus;
        }
        if (strcmp(argv[i], "-play-user-clip") == 0)
        {
            char* end = nullptr;
            const double hertz = i + 1 < argc ? strtod(argv[i + 1], &end) : 0.0;
            if (end == nullptr || *end != '\0' || !(hertz > 0.0 && hertz < 24000.0))
            {
                printf("-play-user-clip: a frequency between 0 and 24000 Hz is needed\n");
                return kOptionFaultExitStatus;
            }
            SetUserClipFrequency(hertz);
        }
        if (strcmp(argv[i], "-frames") == 0)
            SetHostWindowTiming(kHostWindowVirtualTime);
    }
    if (s_DeliverNotifications)
        PrepareNotificationDelivery();
    if (s_GameKitSample)
        InstallGameKitSample();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.logMessage.Register(&ReportLoggedError);
    SetFrameCaptureLoadingCheck(&PlayerTests::SceneProbe::SceneLoading);
    callbacks.afterGlobalAssetsLoaded.Register(&PrepareTestRun);
    callbacks.afterEngineGraphicsInitialized.Register(&ReportPreloadedVariants);
    callbacks.afterEngineGraphicsInitialized.Register(&ReportAnimationBindings);
    callbacks.didLoadScene.Register(&ReportHierarchy);
    callbacks.didLoadScene.Register(&ReportLoadedClips);
    callbacks.didLoadScene.Register(&NetworkProbe::Start);
    callbacks.afterSceneObjectsDestroyed.Register(&ReportKeptObject);
    static ReportingPlayerEntry s_Entry(GetTarvoPlayerEntry());
    return RunTarvoPlayer(argc, argv, s_Entry);
}
