// The follow-up scene with a camera that casts 2D rays for the UI events and
// a box with an event trigger whose stored entries call the trigger probe:
// scripted touches and keys of the test build reach the trigger through
// the scene's standalone input module.
#include <gtest/gtest.h>
#include <charconv>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Scripts/Engine/Events/SerializedListener.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Events/EventTrigger.h"
#include "Scripts/UI/Events/StandaloneInputModule.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/UiTriggerProbe.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace
{
using TarvoUI::EventTriggerKind;
namespace Events = TarvoEngine::Events;

constexpr const char* kTarget = "Target";
constexpr const char* kEye = "Eye";
constexpr const char* kProbeClass = "PlayerTests.UiTriggerProbe";
constexpr int kRunFrames = 75;
const EventTriggerKind kLoggedKinds[] = { EventTriggerKind::PointerDown, EventTriggerKind::PointerUp, EventTriggerKind::PointerClick,
    EventTriggerKind::BeginDrag, EventTriggerKind::Drag, EventTriggerKind::EndDrag, EventTriggerKind::Move };

// An entry of the kind whose stored listener calls the probe's LogKind
// with the kind.
Ref<TarvoUI::EventTriggerEntry> LoggingEntry(EventTriggerKind kind, const Ref<PlayerTests::UiTriggerProbe>& probe)
{
    Ref<TarvoUI::EventTriggerEntry> entry = New<TarvoUI::EventTriggerEntry>();
    entry->eventID = kind;
    Ref<Events::SerializedListener> listener = New<Events::SerializedListener>();
    listener->m_TargetObject = probe;
    listener->m_Method = String::NewFromUTF8("LogKind");
    listener->m_ArgumentMode = Events::ListenerArgumentMode::Int;
    listener->m_Argument->m_IntArg = int32_t(kind);
    entry->callback->m_SerializedListeners->m_Entries->Add(listener);
    return entry;
}

bool FillTriggerScene(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoUI::EventTrigger> trigger = BehaviourOf<TarvoUI::EventTrigger>(contents, kTarget, "TarvoUI.EventTrigger");
    Ref<PlayerTests::UiTriggerProbe> probe = BehaviourOf<PlayerTests::UiTriggerProbe>(contents, kTarget, kProbeClass);
    Ref<TarvoUI::EventSystem> system = BehaviourOf<TarvoUI::EventSystem>(contents, GameTexts::kEventSystemObjectName, "TarvoUI.EventSystem");
    Ref<TarvoUI::StandaloneInputModule> module =
        BehaviourOf<TarvoUI::StandaloneInputModule>(contents, GameTexts::kEventSystemObjectName, "TarvoUI.StandaloneInputModule");
    if (trigger == nullptr || probe == nullptr || system == nullptr || module == nullptr)
        return false;
    for (const EventTriggerKind kind : kLoggedKinds)
        trigger->get_triggers()->Add(LoggingEntry(kind, probe));
    system->set_firstSelected(GameObjectOf(contents, kTarget));
    // Active from the first frame, so the first touch is already processed.
    module->set_forceModuleActive(true);
    return true;
}

ScriptedBuild TriggerBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    scene.objects.push_back({ kEye, nullptr, true, Vector3f(0.0f, 0.0f, -10.0f) });
    scene.components.push_back({ kEye, &TypeRecords::Camera, [](Object& camera) {
                                    static_cast<Camera&>(camera).SetOrthographic(true);
                                    return true;
                                } });
    scene.behaviours.push_back({ kEye, "TarvoUI.Physics2DRaycaster", true });
    // A box whose left edge runs through the middle of the view: the right
    // half of the screen is over it, the left half over nothing.
    scene.objects.push_back({ kTarget, nullptr, true, Vector3f(500.0f, 0.0f, 0.0f) });
    scene.components.push_back({ kTarget, &TypeRecords::BoxCollider2D, [](Object& collider) {
                                    static_cast<BoxCollider2D&>(collider).SetSize(Vector2f(1000.0f, 1000.0f));
                                    return true;
                                } });
    scene.behaviours.push_back({ kTarget, "TarvoUI.EventTrigger", true });
    scene.behaviours.push_back({ kTarget, kProbeClass, true });
    scene.fill = &FillTriggerScene;
    return build;
}

std::string Logged(int frame, EventTriggerKind kind)
{
    return std::to_string(frame) + " " + std::to_string(int32_t(kind));
}

// The "trigger F KIND T" lines as "F KIND".
std::vector<std::string> TriggerLines(const std::string& output)
{
    std::vector<std::string> lines;
    for (const std::string& line : LinesStartingWith(output, "trigger "))
    {
        std::istringstream fields(line);
        int frame = 0;
        int32_t kind = 0;
        fields >> frame >> kind;
        lines.push_back(std::to_string(frame) + " " + std::to_string(kind));
    }
    return lines;
}

// Each frame's unscaled time by frame, from the probe's clock lines.
std::vector<std::pair<int, float>> Clock(const std::string& output)
{
    std::vector<std::pair<int, float>> clock;
    for (const std::string& line : LinesStartingWith(output, "clock "))
    {
        std::istringstream fields(line);
        int frame = 0;
        std::string time;
        fields >> frame >> time;
        float value = 0;
        std::from_chars(time.data(), time.data() + time.size(), value);
        clock.emplace_back(frame, value);
    }
    return clock;
}

TEST(UiEventTrigger, ScriptedTouchesAndKeysReachTheTriggersStoredEntries)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), TriggerBuild()));
    // A tap 5 pixels right of the middle (frames 3-4), a 10-pixel drag from
    // there off the box (8-10), then Right held from frame 14 to 69.
    const std::string over = std::to_string(HostWindow::kDefaultWidth / 2 + 5) + " " + std::to_string(HostWindow::kDefaultHeight / 2);
    const std::string off = std::to_string(HostWindow::kDefaultWidth / 2 - 5) + " " + std::to_string(HostWindow::kDefaultHeight / 2);
    const std::string lines = "3 touches 0 " + over + "\n4 touches\n8 touches 0 " + over + "\n9 touches 0 " + off + "\n10 touches\n14 keys right\n70 keys\n";
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", lines.c_str());
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kRunFrames, { "-input-script", script });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);

    // Moves: at once, in the first frame past the half-second delay, then
    // in the first frame past each tenth of a second after the last.
    std::vector<std::string> moves;
    std::vector<int> moveFrames;
    float lastMove = 0;
    for (const auto& [frame, time] : Clock(run.output))
    {
        if (frame < 14 || frame >= 70)
            continue;
        const float wait = moves.empty() ? -1.0f : (moves.size() == 1 ? 0.5f : 0.1f);
        if (!moves.empty() && !(time > lastMove + wait))
            continue;
        moves.push_back(Logged(frame, EventTriggerKind::Move));
        moveFrames.push_back(frame);
        lastMove = time;
    }
    ASSERT_GE(moves.size(), 4u) << "the clock runs on past two repeats";
    EXPECT_GT(moveFrames[1] - moveFrames[0], moveFrames[2] - moveFrames[1]) << "the delay is longer than the repeat";
    EXPECT_GT(moveFrames[2] - moveFrames[1], 1) << "a repeat waits for the clock";

    // The tap: down, up, click. The drag: begin-drag and drag as it moves,
    // up and end-drag at the release off the box, and no click.
    std::vector<std::string> expected = { Logged(3, EventTriggerKind::PointerDown), Logged(4, EventTriggerKind::PointerUp),
        Logged(4, EventTriggerKind::PointerClick), Logged(8, EventTriggerKind::PointerDown), Logged(9, EventTriggerKind::BeginDrag),
        Logged(9, EventTriggerKind::Drag), Logged(10, EventTriggerKind::PointerUp), Logged(10, EventTriggerKind::EndDrag) };
    expected.insert(expected.end(), moves.begin(), moves.end());
    EXPECT_EQ(expected, TriggerLines(run.output));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
