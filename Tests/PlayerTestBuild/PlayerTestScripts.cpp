/*
 * Turns what the player does into log lines from which a test reads the order of calls and the
 * state of the game. Behaviours built on Messenger log through Write, which adds object, class and
 * frame count; LevelProbe logs through LogLine, which adds nothing. A derived class's own Awake,
 * Start or Update stands in for Messenger's, so the plain message line appears only where the
 * method calls Messenger's version by name. ListedFrameNow, Number and FloatBits are shared with
 * the other probes of the image. RegisterPlayerTestScriptClasses ties the classes and their fields
 * to the names in the script image.
 */
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/Exceptions/ShadowStack.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/iOS/Notifications.h"
#include "Platform/ScriptRuntime/Corlib/Collections/NonGenericCollections.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Level/CollectedItems.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Spawning/TimedSpawners.h"
#include "Scripts/Kits/Input/InputDevice.h"
#include "Scripts/Kits/Input/InputManager.h"
#include "Tests/PlayerTestBuild/GameCenterNotes.h"
#include "Tests/PlayerTestBuild/BehaviourProbeScripts.h"
#include "Tests/PlayerTestBuild/DirectorProbeScripts.h"
#include "Tests/PlayerTestBuild/GameLevelProbes.h"
#include "Tests/PlayerTestBuild/ParticleEventProbes.h"
#include "Tests/PlayerTestBuild/ParticleFrameProbe.h"
#include "Tests/PlayerTestBuild/LegacyStateProbe.h"
#include "Tests/PlayerTestBuild/UiControlProbe.h"
#include "Tests/PlayerTestBuild/UiInputProbe.h"
#include "Tests/PlayerTestBuild/UiSelectionProbe.h"
#include "Tests/PlayerTestBuild/UiRectProbe.h"
#include "Tests/PlayerTestBuild/CanvasQuadProbe.h"
#include "Tests/PlayerTestBuild/UiTriggerProbe.h"
#include "Tests/PlayerTestBuild/GuiProbe.h"
#include "Tests/PlayerTestBuild/UiGraphicProbes.h"
#include "Tests/PlayerTestBuild/BlastProbe.h"
#include "Tests/PlayerTestBuild/ControlsDemoProbe.h"
#include "Tests/PlayerTestBuild/FogProbe.h"
#include "Tests/PlayerTestBuild/ScreenshotProbe.h"
#include "Tests/PlayerTestBuild/MusicProbe.h"
#include "Tests/PlayerTestBuild/SceneProbe.h"
#include "Tests/PlayerTestBuild/PlayerDeathProbe.h"
#include "Tests/PlayerTestBuild/PopupProbe.h"
#include "Tests/PlayerTestBuild/StatsClockProbe.h"

namespace PlayerTests
{
namespace
{
    // A null string becomes the word "null", so a log line keeps its shape. The result is a copy,
    // made before the temporary UTF-8 text goes away.
    std::string Text(const Ref<String>& text)
    {
        return text == nullptr ? std::string("null") : std::string(ScriptStringToUTF8(text).c_str());
    }

    // Writes the world position with Number's shortest digits: x 1.5, y 0, z -2 gives "(1.5, 0,
    // -2)". The transform must not be null; FieldHolder::Awake tests its target before calling.
    std::string Position(const Ref<TarvoEngine::Transform>& transform)
    {
        const TarvoEngine::Vector3 position = transform->get_position();
        return "(" + Number(position.x) + ", " + Number(position.y) + ", " + Number(position.z) + ")";
    }

    // "<object>/<class>", or "null".
    std::string Describe(const Ref<Messenger>& behaviour)
    {
        if (behaviour == nullptr)
            return "null";
        // The class name is that of the object itself, not of the field's type: a Messenger field
        // that holds an EarlyMessenger reads "<object>/EarlyMessenger".
        return Text(behaviour->get_name()) + "/" + behaviour->GetClass()->name;
    }
}

// An object "Door" whose Thrower passes "Update" and "time 0.5" in frame 7 gives "Door
// Thrower.Update time 0.5 frame 7". Tests read this text, so a change to its order or spacing
// changes what they must expect.
void Messenger::Write(const char* message, const std::string& argument)
{
    std::string line = Text(get_name()) + " " + GetClass()->name + "." + message;
    // Without an argument the extra blank is left out too, so the message is followed directly by
    // " frame".
    if (!argument.empty())
        line += " " + argument;
    line += " frame " + std::to_string(TarvoEngine::Time::get_frameCount());
    TarvoEngine::Debug::Log(String::NewFromUTF8(line.c_str()));
}

void Messenger::Update()
{
    Write("Update", "time " + Number(TarvoEngine::Time::get_time()));
}

// Messenger::Awake comes first, so the "Awake" line stands ahead of the "Fields" line. The signal
// field is not among the values written.
void FieldHolder::Awake()
{
    Messenger::Awake();
    std::string numbersText;
    // The null test is repeated in the loop condition, so a null array and an empty one both give
    // empty text. The values 4, 5, 6 give "4,5,6", with no comma at either end.
    for (int32_t i = 0; numbers != nullptr && i < numbers->GetLength(); ++i)
        numbersText += (i > 0 ? "," : "") + std::to_string((*numbers)[i]);
    std::string namesText;
    // A null element in the list still takes its place as the word "null": "A", null, "B" gives
    // "A,null,B".
    for (int32_t i = 0; names != nullptr && i < names->get_Count(); ++i)
        namesText += (i > 0 ? "," : "") + Text(names->get_Item(i));
    std::string titlesText;
    for (int32_t i = 0; titles != nullptr && i < titles->GetLength(); ++i)
        titlesText += (i > 0 ? "," : "") + Text((*titles)[i]);
    // Level and title are joined by a slash, as in "3/Hard". "null" alone means that there is no
    // Settings object, while "3/null" means one without a title.
    const std::string settingsText = settings == nullptr ? std::string("null") : std::to_string(settings->level) + "/" + Text(settings->title);
    const std::string targetText = target == nullptr ? std::string("null") : Text(target->get_name()) + " at " + Position(target);
    // The mood is written as its number, not its name: Cheerful reads 3 and Grim 9.
    Write("Fields", "count " + std::to_string(count) + " ratio " + Number(ratio) + " label " + Text(label) + " mood " +
        std::to_string(static_cast<int32_t>(mood)) + " numbers " + numbersText + " names " + namesText + " titles " + titlesText + " settings " + settingsText +
        " partner " + Describe(partner) + " target " + targetText);
}

// Inner is not started here: AfterInner starts it and waits for it. Each coroutine logs its own
// text, so their lines can be told apart however the resumptions interleave.
void CoroutineRunner::Start()
{
    Messenger::Start();
    StartCoroutine(AfterNull());
    StartCoroutine(AfterSeconds());
    StartCoroutine(AfterFixedUpdate());
    StartCoroutine(AfterEndOfFrame());
    StartCoroutine(AfterInner());
}

Ref<IEnumerator> CoroutineRunner::AfterNull()
{
    co_yield nullptr;
    Write("resumed after null");
}

Ref<IEnumerator> CoroutineRunner::AfterSeconds()
{
    // The time is logged along with the frame, because a frame count alone does not tell whether a
    // tenth of a second has passed.
    co_yield New<TarvoEngine::WaitForSeconds>(0.1f);
    Write("resumed after seconds", "time " + Number(TarvoEngine::Time::get_time()));
}

Ref<IEnumerator> CoroutineRunner::AfterFixedUpdate()
{
    co_yield New<TarvoEngine::WaitForFixedUpdate>();
    Write("resumed after fixed update");
}

Ref<IEnumerator> CoroutineRunner::AfterEndOfFrame()
{
    co_yield New<TarvoEngine::WaitForEndOfFrame>();
    Write("resumed after end of frame");
}

Ref<IEnumerator> CoroutineRunner::AfterInner()
{
    // Yields the started coroutine itself, so "inner ends" should stand ahead of "resumed after
    // inner" in the log; the order of the two lines shows whether the wait covered the whole of
    // Inner.
    co_yield StartCoroutine(Inner());
    Write("resumed after inner");
}

Ref<IEnumerator> CoroutineRunner::Inner()
{
    // Two yields make Inner outlast a single step, so a caller that resumed after only one would
    // log ahead of "inner ends".
    co_yield nullptr;
    co_yield nullptr;
    Write("inner ends");
}

void Thrower::Update()
{
    // Gives this method an entry on the script stack, which the raised exception's stack trace can
    // list.
    TARVO_SCRIPT_FRAME();
    // Runs before the raise, which leaves the method, so the failing frame still has its "Update"
    // line.
    Messenger::Update();
    if (TarvoEngine::Time::get_frameCount() == throwFrame)
        RaiseExceptionByName("System", "InvalidOperationException", ("planned failure in frame " + std::to_string(throwFrame)).c_str());
}

// The frame only goes into the message text. Nothing here waits for it, so the caller picks the
// moment.
void PlannedFailure::RaiseAfterFrame(int32_t frame)
{
    TARVO_SCRIPT_FRAME();
    RaiseExceptionByName("System", "InvalidOperationException", ("planned unhandled failure after frame " + std::to_string(frame)).c_str());
}

// The draw moves the global generator on, so it counts as one of the draws that follow the seed.
// Number's text reads back as the same float, which lets a test compare the value exactly.
void RandomDraw::Awake()
{
    Messenger::Awake();
    Write("Draw", Number(TarvoEngine::Random::get_value()));
}

// All fields are set before the first is read back, so a setter that disturbed another field would
// show in the log. Messenger::Start runs first and puts the "Start" line ahead of the "Field"
// lines.
void NotificationNotes::Start()
{
    TARVO_SCRIPT_FRAME();
    using namespace TarvoEngine::iOS;
    Messenger::Start();
    Ref<LocalNotification> note = New<LocalNotification>();
    note->set_fireDate(DateTime(2021, 6, 21, 9, 30, 0, DateTimeKind::Utc));
    note->set_timeZone(String::NewFromUTF8("Europe/Helsinki"));
    note->set_repeatInterval(CalendarUnit::Week);
    note->set_repeatCalendar(CalendarIdentifier::PersianCalendar);
    note->set_alertBody(String::NewFromUTF8("Race tonight"));
    note->set_alertAction(String::NewFromUTF8("Join"));
    note->set_hasAction(false);
    note->set_alertLaunchImage(String::NewFromUTF8("Splash"));
    // The sign of a negative number is part of what the read-back line shows.
    note->set_applicationIconBadgeNumber(-3);
    note->set_soundName(LocalNotification::get_defaultSoundName());
    Ref<Hashtable> info = New<Hashtable>();
    // The table holds objects, so the integer is boxed here and has to be unboxed as the same type
    // when it is read back.
    info->Add(String::NewFromUTF8("laps"), Box<int32_t>::New(3));
    note->set_userInfo(info);

    const DateTime fireDate = note->get_fireDate();
    // Hour and minute are not padded, so 9:05 would read "9:5". The ticks cover the date as well,
    // which hour and minute leave out.
    Write("Field", "fireDate " + std::to_string(fireDate.get_Hour()) + ":" + std::to_string(fireDate.get_Minute()) + " ticks " +
        std::to_string(fireDate.get_Ticks()));
    Write("Field", "timeZone " + Text(note->get_timeZone()));
    Write("Field", "repeatInterval " + std::to_string(int32_t(note->get_repeatInterval())));
    Write("Field", "repeatCalendar " + std::to_string(int32_t(note->get_repeatCalendar())));
    Write("Field", "alertBody " + Text(note->get_alertBody()));
    Write("Field", "alertAction " + Text(note->get_alertAction()));
    Write("Field", std::string("hasAction ") + (note->get_hasAction() ? "True" : "False"));
    Write("Field", "alertLaunchImage " + Text(note->get_alertLaunchImage()));
    Write("Field", "applicationIconBadgeNumber " + std::to_string(note->get_applicationIconBadgeNumber()));
    Write("Field", "soundName " + Text(note->get_soundName()));
    Ref<Hashtable> readBack = Cast<Hashtable>(note->get_userInfo());
    // The key is a new string object, so the lookup relies on equal text and not on the same
    // reference.
    Write("Field", "userInfo laps " + std::to_string(Unbox<int32_t>(readBack->get_Item(String::NewFromUTF8("laps")))));
    // Comes last, since the lines above still read from the notification.
    note->Destroy();
}

void PrefabSpawner::Start()
{
    TARVO_SCRIPT_FRAME();
    Messenger::Start();
    // Without a prefab the method still logs one line, so a test can tell an empty field from a
    // Start that never ran.
    if (prefab.IsNull())
    {
        Write("Spawned", "none");
        return;
    }
    // The copy is made before Write is entered, so whatever its behaviours log during Instantiate
    // stands ahead of "Spawned". The name is asked of the copy, not of the prefab.
    Write("Spawned", Text(TarvoEngine::Object::Instantiate(Ref<TarvoEngine::Object>(prefab))->get_name()));
}

// Does not call Messenger::Update, so each frame has an "Input" line in place of the "Update"
// line. The order is left x, left y, right x, right y, button: "0 1 0 0 1" is the left stick at y
// 1 with the button down.
void InputEcho::Update()
{
    Ref<InputKit::InputDevice> device = InputKit::InputManager::get_ActiveDevice();
    const TarvoEngine::Vector2 left = device->get_LeftStick()->get_Value();
    const TarvoEngine::Vector2 right = device->get_RightStick()->get_Value();
    Write("Input", Number(left.x) + " " + Number(left.y) + " " + Number(right.x) + " " + Number(right.y) + " " +
        (device->get_Action1()->get_IsPressed() ? "1" : "0"));
}

// Keeps differences that decimal text could hide: 1.0 gives "3f800000", 0.0 gives "00000000" and
// -0.0 gives "80000000". Eight digits and the terminator fit the buffer.
std::string FloatBits(float value)
{
    char text[16];
    snprintf(text, sizeof(text), "%08x", std::bit_cast<uint32_t>(value));
    return text;
}

void LogLine(const std::string& line)
{
    TarvoEngine::Debug::Log(String::NewFromUTF8(line.c_str()));
}

std::string Number(float value)
{
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
    // to_chars writes no terminator, so the length has to come from the end pointer.
    return std::string(text, end.ptr);
}

// Frame 0 is a valid answer, so callers test for a negative result and not for zero. A frame
// listed twice still answers once per call, so it does not double a probe's lines.
int32_t ListedFrameNow(const Ref<Array<int32_t>>& frames)
{
    const int32_t frame = TarvoEngine::Time::get_frameCount();
    for (int32_t i = 0; frames != nullptr && i < frames->GetLength(); ++i)
        if ((*frames)[i] == frame)
            return frame;
    return -1;
}

void LevelProbe::LateUpdate()
{
    using namespace TarvoGame;
    // On frames that are not listed the method stops here, before the searches by name and by type
    // below.
    const int32_t frame = ListedFrameNow(frames);
    if (frame < 0)
        return;
    const std::string prefix = "probe " + std::to_string(frame) + " ";
    for (int32_t i = 0; objects != nullptr && i < objects->get_Count(); ++i)
    {
        // Looked up anew in each listed frame, so objects made or destroyed in between are
        // followed. A name without an object costs one "none" line, and the loop goes on with the
        // next name.
        Ref<TarvoEngine::GameObject> object = TarvoEngine::GameObject::Find(objects->get_Item(i));
        std::string line = prefix + "object " + Text(objects->get_Item(i));
        if (object == nullptr)
        {
            LogLine(line + " none");
            continue;
        }
        const TarvoEngine::Vector3 position = object->get_transform()->get_position();
        LogLine(line + " " + FloatBits(position.x) + " " + FloatBits(position.y) + " " + FloatBits(position.z));
        // Written as x, y, z, w. Position and rotation are in world space, while the scale below
        // is relative to the parent.
        const TarvoEngine::Quaternion rotation = object->get_transform()->get_rotation();
        LogLine(prefix + "rotation " + Text(objects->get_Item(i)) + " " + FloatBits(rotation.x) + " " + FloatBits(rotation.y) + " " + FloatBits(rotation.z) + " " +
            FloatBits(rotation.w));
        const TarvoEngine::Vector3 scale = object->get_transform()->get_localScale();
        LogLine(prefix + "scale " + Text(objects->get_Item(i)) + " " + FloatBits(scale.x) + " " + FloatBits(scale.y) + " " + FloatBits(scale.z));
        // A sprite renderer's sprite by name.
        if (Ref<TarvoEngine::SpriteRenderer> renderer = object->GetComponent<TarvoEngine::SpriteRenderer>())
        {
            Ref<TarvoEngine::Sprite> sprite = renderer->get_sprite();
            LogLine(prefix + "sprite " + Text(objects->get_Item(i)) + " " + (sprite != nullptr ? Text(sprite->get_name()) : std::string("none")));
        }
        // A canvas's rectangle: its size (the size delta while the anchors
        // meet), its position and its scale.
        if (Ref<TarvoEngine::RectTransform> rect = As<TarvoEngine::RectTransform>(object->get_transform()))
        {
            // The position in this line repeats the world position read above; of the scale only x
            // is written.
            const TarvoEngine::Rect size = rect->get_rect();
            const TarvoEngine::Vector3 scale = rect->get_localScale();
            LogLine(prefix + "rect " + Text(objects->get_Item(i)) + " " + FloatBits(size.m_Width) + " " + FloatBits(size.m_Height) + " " + FloatBits(position.x) + " " +
                FloatBits(position.y) + " " + FloatBits(position.z) + " " + FloatBits(scale.x));
        }
    }
    // The current weapon is a static value that exists without a player, but it is logged only
    // along with one: health 100 and weapon 2 give "player 100 2".
    Ref<Player> player = Player::get_Instance();
    LogLine(prefix + "player " +
        (player == nullptr ? std::string("none") : std::to_string(player->get_Health()) + " " + std::to_string(Player::statics.currentWeapon)));
    std::string counters = prefix + "counters";
    // Without counters the line is still written and ends after the word "counters", so the number
    // of lines per frame does not depend on it.
    Ref<Array<int32_t>> statCounters = LevelManager::GetStatCounters();
    for (int32_t i = 0; statCounters != nullptr && i < statCounters->GetLength(); ++i)
        counters += " " + std::to_string((*statCounters)[i]);
    LogLine(counters);
    std::string collected = prefix + "collected ";
    // The digits stand without blanks, in item order: true, false, true gives "101". Null flags
    // leave the part after "collected " empty.
    Ref<Array<bool>> flags = CollectedItems::collected.Get();
    for (int32_t i = 0; flags != nullptr && i < flags->GetLength(); ++i)
        collected += (*flags)[i] ? "1" : "0";
    LogLine(collected);
    LogLine(prefix + "levelComplete " + (LevelManager::levelComplete ? "1" : "0"));
    // The three totals are counted afresh from the objects found now. A spawner that is no longer
    // found therefore takes its share out of "spawned", and five enemies of which two are dead
    // give "enemies 3".
    int32_t alarmed = 0;
    Ref<Array<Ref<UnarmedEnemy>>> unarmed = TarvoEngine::Object::FindObjectsOfType<UnarmedEnemy>();
    for (int32_t i = 0; i < unarmed->GetLength(); ++i)
        alarmed += (*unarmed)[i]->alarmed ? 1 : 0;
    int32_t spawned = 0;
    Ref<Array<Ref<TimedPoolSpawner>>> spawners = TarvoEngine::Object::FindObjectsOfType<TimedPoolSpawner>();
    for (int32_t i = 0; i < spawners->GetLength(); ++i)
        spawned += (*spawners)[i]->spawnedTotal;
    int32_t living = 0;
    Ref<Array<Ref<Enemy>>> enemies = TarvoEngine::Object::FindObjectsOfType<Enemy>();
    for (int32_t i = 0; i < enemies->GetLength(); ++i)
        living += (*enemies)[i]->dead ? 0 : 1;
    LogLine(prefix + "alarmed " + std::to_string(alarmed) + " spawned " + std::to_string(spawned) + " enemies " + std::to_string(living));
}

void Quitter::Update()
{
    Messenger::Update();
    // Tests for the exact frame, so the quit is asked for in that frame alone and is not repeated
    // if something cancels it.
    if (TarvoEngine::Time::get_frameCount() != quitFrame)
        return;
    // Logged before the call, so it stands ahead of any line that the quit itself brings about.
    Write("quitting");
    TarvoEngine::Application::Quit();
}
}

// One ScriptRegistration collects everything, including what the Register functions of the probes
// add, so the returned count covers refusals from them too.
int32_t RegisterPlayerTestScriptClasses()
{
    using namespace PlayerTests;
    ScriptRegistration r(kImage);
    r.Class<Messenger>(kNamespace, "Messenger").MessageMethods();
    // Declares no methods of its own, so unlike the other Messenger classes it has no
    // MessageMethods call.
    r.Class<EarlyMessenger>(kNamespace, "EarlyMessenger");
    // The values have gaps (0, 3, 9), so each name is given its number explicitly; a position in
    // the list would not do.
    r.Class<Mood>(kNamespace, "Mood").Value("Calm", Mood::Calm).Value("Cheerful", Mood::Cheerful).Value("Grim", Mood::Grim);
    r.Class<Settings>(kNamespace, "Settings").Serializable().TARVO_FIELD(Settings, level, kFieldPublic).TARVO_FIELD(Settings, title, kFieldPublic);
    // Fields are bound by name, one entry each; a field added to the class needs its own entry
    // here to be known to the image.
    r.Class<FieldHolder>(kNamespace, "FieldHolder")
        .MessageMethods()
        .TARVO_FIELD(FieldHolder, count, kFieldPublic)
        .TARVO_FIELD(FieldHolder, ratio, kFieldPublic)
        .TARVO_FIELD(FieldHolder, label, kFieldPublic)
        .TARVO_FIELD(FieldHolder, mood, kFieldPublic)
        .TARVO_FIELD(FieldHolder, numbers, kFieldPublic)
        .TARVO_FIELD(FieldHolder, names, kFieldPublic)
        .TARVO_FIELD(FieldHolder, titles, kFieldPublic)
        .TARVO_FIELD(FieldHolder, settings, kFieldPublic)
        .TARVO_FIELD(FieldHolder, partner, kFieldPublic)
        .TARVO_FIELD(FieldHolder, target, kFieldPublic)
        .TARVO_FIELD(FieldHolder, signal, kFieldPublic);
    // The coroutines are not engine messages, so each is registered by name besides
    // MessageMethods.
    r.Class<CoroutineRunner>(kNamespace, "CoroutineRunner")
        .MessageMethods()
        .Method<&CoroutineRunner::AfterNull>("AfterNull", kMethodPrivate)
        .Method<&CoroutineRunner::AfterSeconds>("AfterSeconds", kMethodPrivate)
        .Method<&CoroutineRunner::AfterFixedUpdate>("AfterFixedUpdate", kMethodPrivate)
        .Method<&CoroutineRunner::AfterEndOfFrame>("AfterEndOfFrame", kMethodPrivate)
        .Method<&CoroutineRunner::AfterInner>("AfterInner", kMethodPrivate)
        .Method<&CoroutineRunner::Inner>("Inner", kMethodPrivate);
    r.Class<Thrower>(kNamespace, "Thrower").MessageMethods().TARVO_FIELD(Thrower, throwFrame, kFieldPublic);
    // Not a behaviour and without messages: its static method is registered by name.
    r.Class<PlannedFailure>(kNamespace, "PlannedFailure").Method<&PlannedFailure::RaiseAfterFrame>("RaiseAfterFrame");
    r.Class<RandomDraw>(kNamespace, "RandomDraw").MessageMethods();
    r.Class<InputEcho>(kNamespace, "InputEcho").MessageMethods();
    r.Class<PrefabSpawner>(kNamespace, "PrefabSpawner").MessageMethods().TARVO_FIELD(PrefabSpawner, prefab, kFieldPublic);
    r.Class<LevelProbe>(kNamespace, "LevelProbe")
        .MessageMethods()
        .TARVO_FIELD(LevelProbe, frames, kFieldPublic)
        .TARVO_FIELD(LevelProbe, objects, kFieldPublic);
    r.Class<NotificationNotes>(kNamespace, "NotificationNotes").MessageMethods();
    r.Class<Quitter>(kNamespace, "Quitter").MessageMethods().TARVO_FIELD(Quitter, quitFrame, kFieldPublic);
    // The probes from other files join the same image through the same registration object, so
    // their class names must not clash with those above.
    RegisterGameLevelProbes(r);
    RegisterGameCenterNotes(r);
    RegisterDirectorProbeScripts(r);
    RegisterBehaviourProbeScripts(r);
    RegisterUiSelectionProbe(r);
    RegisterUiControlProbe(r);
    RegisterUiInputProbe(r);
    RegisterUiTriggerProbe(r);
    RegisterUiRectProbe(r);
    RegisterCanvasQuadProbe(r);
    RegisterUiGraphicProbes(r);
    RegisterLegacyStateProbe(r);
    RegisterPopupProbe(r);
    RegisterPlayerDeathProbe(r);
    RegisterMusicProbe(r);
    RegisterSceneProbe(r);
    RegisterFogProbe(r);
    RegisterGuiProbe(r);
    RegisterBlastProbe(r);
    RegisterControlsDemoProbe(r);
    RegisterParticleEventProbes(r);
    RegisterParticleFrameProbe(r);
    RegisterScreenshotProbe(r);
    RegisterStatsClockProbe(r);
    return r.GetErrorCount();
}
