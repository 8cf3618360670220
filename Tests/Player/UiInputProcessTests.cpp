// The input field in the shipped player (the target has an on-screen
// keyboard, so every edit goes through the shell's keyboard stand-in): an
// overlay canvas of the follow-up scene holds a name field (limit 12) and a
// multi-line notes field that hides the mobile input. A tap on the name
// field opens the keyboard with the name layout; what is typed there comes
// back capitalised as a name, and Return ends the edit with it. A second
// edit, cut to the limit, is undone by Escape: the field reports its old
// text as a change and then the end of the edit. A tap on the notes field
// draws its caret (no blinking, red, four units wide) at the end of its
// text in the captured frame.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/Host/Window/HostWindow.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleEnums.h"
#include "Scripts/UI/Controls/InputField.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/GuiTouchLines.h"
#include "Tests/Player/OverlaySceneParts.h"
#include "Tests/Player/PlayerBundle.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

namespace UiInputProcessCases
{
namespace TE = TarvoEngine;

const char kCanvas[] = "InputCanvas";
const char kNameField[] = "Name";
const char kNameText[] = "NameText";
const char kNotesField[] = "Notes";
const char kNotesText[] = "NotesText";
const char kInputFieldClass[] = "TarvoUI.InputField";
const char kImageClass[] = "TarvoUI.Image";
const char kInputProbe[] = "PlayerTests.UiInputProbe";

// Screen pixels from the lower left (the canvas is at its reference size):
// the centres of the two fields.
constexpr float kNameX = 568.0f, kNameY = 440.0f;
constexpr float kNotesX = 568.0f, kNotesY = 260.0f;

constexpr int kNameTap = 4;
constexpr int kTyped = 8;
constexpr int kReturned = 10;
constexpr int kSecondTap = 14;
constexpr int kSecondTyped = 18;
constexpr int kEscaped = 20;
constexpr int kNotesTap = 24;
constexpr int kCaretFrame = 30;
constexpr int kLastFrame = 32;

// The text element of a field, stretched over it less a margin.
void AddFieldText(FrontEndSceneKit& kit, const char* name, const char* field, Vector2f size)
{
    kit.Label({ name, field, Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(size.x - 20.0f, size.y - 10.0f) }, 24, "");
}

void AddField(ScriptedLevel& scene, FrontEndSceneKit& kit, const char* name, const char* text, Vector2f centre, Vector2f size)
{
    kit.Image({ name, kCanvas, Vector2f(0.5f, 0.5f), centre, size }, kFrontButtonDisabled);
    AddFieldText(kit, text, name, size);
    scene.behaviours.push_back({ name, kInputFieldClass, true });
    scene.behaviours.push_back({ name, kInputProbe, true });
}

Ref<TarvoUI::InputField> FillField(const ScriptedLevelContents& contents, const char* name, const char* text, TE::TextAnchor alignment)
{
    Ref<TarvoUI::InputField> field = BehaviourOf<TarvoUI::InputField>(contents, name, kInputFieldClass);
    Ref<TarvoUI::Text> label = FrontEndTextOf(contents, text);
    if (field == nullptr || label == nullptr)
        return Ref<TarvoUI::InputField>();
    label->m_FontData->m_Alignment = int32_t(alignment);
    label->m_FontData->m_RichText = false;
    field->m_TextComponent = label;
    field->m_TargetGraphic = BehaviourOf<TarvoUI::Image>(contents, name, kImageClass);
    return field;
}

ScriptedBuild InputBuild()
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    AddBackdropCamera(scene);
    FrontEndSceneKit kit(scene, kCanvas);
    // Canvas units from the centre; the canvas matches the screen.
    AddField(scene, kit, kNameField, kNameText, Vector2f(kNameX - 568.0f, kNameY - 320.0f), Vector2f(320.0f, 44.0f));
    AddField(scene, kit, kNotesField, kNotesText, Vector2f(kNotesX - 568.0f, kNotesY - 320.0f), Vector2f(320.0f, 120.0f));
    kit.Finish();
    const auto fill = scene.fill;
    scene.fill = [fill](const ScriptedLevelContents& contents) {
        if (!fill(contents))
            return false;
        Ref<TarvoUI::InputField> name = FillField(contents, kNameField, kNameText, TE::TextAnchor::MiddleLeft);
        Ref<TarvoUI::InputField> notes = FillField(contents, kNotesField, kNotesText, TE::TextAnchor::UpperLeft);
        if (name == nullptr || notes == nullptr)
            return false;
        name->m_CharacterLimit = 12;
        name->set_contentType(TarvoUI::ContentType::Name);
        notes->set_lineType(TarvoUI::LineType::MultiLineNewline);
        notes->m_Text = String::NewFromUTF8("Notes");
        notes->m_HideMobileInput = true;
        notes->m_CaretBlinkRate = 0.0f;
        notes->m_CaretWidth = 4;
        notes->m_CustomCaretColor = true;
        notes->m_CaretColor = TE::Color(1.0f, 0.0f, 0.0f, 1.0f);
        return true;
    };
    return build;
}

// A finger down for two frames at a point in screen pixels.
std::string TapAt(int frame, float x, float y) { return GuiTouchLines::Tap(frame, frame + 1, x, float(HostWindow::kDefaultHeight) - y); }

// The probe's lines of the field without their frames: "WHAT FIELD ...".
std::vector<std::string> FieldEvents(const std::string& output, const char* field, std::vector<int>* frames = nullptr)
{
    std::vector<std::string> events;
    for (const std::string& line : LinesStartingWith(output, "uiinput "))
    {
        std::istringstream in(line);
        int frame = 0;
        std::string what, name, rest;
        in >> frame >> what >> name;
        std::getline(in, rest);
        if (name != field)
            continue;
        events.push_back(what + rest);
        if (frames != nullptr)
            frames->push_back(frame);
    }
    return events;
}

TEST(UiInputProcess, ANameFieldCapitalisesOnTheKeyboardEscapeRestoresItAndTheNotesCaretIsDrawn)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), InputBuild()));
    const std::string lines = TapAt(kNameTap, kNameX, kNameY) + std::to_string(kTyped) + " type john o'neil\n" + std::to_string(kReturned) + " return\n" +
        TapAt(kSecondTap, kNameX, kNameY) + std::to_string(kSecondTyped) + " type ab\n" + std::to_string(kEscaped) + " escape\n" +
        TapAt(kNotesTap, kNotesX, kNotesY);
    const std::string script = WriteInputFile(bundle.DataFolder() + "/../input.txt", lines.c_str());
    const std::string folder = bundle.DataFolder() + "/../captures";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const ChildProcessResult run = bundle.Run(
        TARVO_PLAYER_TEST_BUILD, kLastFrame, { "-input-script", script, "-capture-frames", std::to_string(kCaretFrame), "-capture-dir", folder });
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(0, run.exitStatus) << run.output;

    // The name layout (6) opens; the typed name comes back capitalised and
    // ends the edit on Return. The second edit is cut to 12 units, then
    // Escape reports the text from before it as a change, then the end.
    std::vector<int> frames;
    EXPECT_EQ((std::vector<std::string>{ "focus on 6", "changed John O'neil", "end John O'neil", "focus off", "focus on 6", "changed John O'neila",
                  "changed John O'neil", "end John O'neil", "focus off" }),
        FieldEvents(run.output, kNameField, &frames));
    ASSERT_EQ(9u, frames.size());
    EXPECT_GT(frames[0], kNameTap);
    EXPECT_LT(frames[0], kTyped);
    EXPECT_GE(frames[1], kTyped);
    EXPECT_GE(frames[2], kReturned);
    EXPECT_GE(frames[6], kEscaped);

    // The notes field keeps its text and draws its caret: "caret X0 Y0 X1 Y1"
    // once it is focused, four pixels wide, right of the text's start.
    const std::vector<std::string> notes = FieldEvents(run.output, kNotesField);
    ASSERT_GE(notes.size(), 2u) << run.output;
    EXPECT_EQ("focus on 0", notes[0]);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string what;
    ASSERT_TRUE(std::istringstream(notes[1]) >> what >> x0 >> y0 >> x1 >> y1) << notes[1];
    EXPECT_EQ("caret", what);
    EXPECT_NEAR(4.0f, x1 - x0, 0.5f);
    EXPECT_GT(y1 - y0, 10.0f);
    EXPECT_GT(x0, kNotesX - 150.0f + 30.0f) << "the caret follows the five letters";
    EXPECT_LT(x1, kNotesX);
    EXPECT_TRUE(OnlyToleratedErrors(run.output));

    const CapturedFrame frame = ReadCapturedFrame(CapturedFramePath(folder, kCaretFrame));
    ASSERT_EQ(HostWindow::kDefaultWidth, frame.width);
    const int32_t cx = int32_t((x0 + x1) / 2), cy = int32_t((y0 + y1) / 2);
    EXPECT_TRUE(PixelIs(frame, cx, cy, 255, 0, 0));
    // Left of the caret lies the text's last letter, not the caret's red.
    EXPECT_FALSE(PixelIs(frame, int32_t(x0) - 3, cy, 255, 0, 0));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
