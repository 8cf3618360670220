/*
 * Describes the title scene as lists of objects and behaviours, then wires up the script fields
 * once those objects exist. GameTitleScene adds the camera, texts, sprites, volumes and music to
 * one ScriptedLevel and stores a fill callback in it; the callback runs FillTitle, which finds the
 * same objects again by name. The name constants therefore join the two halves, and an object
 * renamed in one half alone would not be found by the other. The scene kit serves both: it places
 * the texts and sprites first and supplies the portrait sprites during the fill.
 */
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Game/FrontEnd/Title/TextOutline.h"
#include "Scripts/Game/FrontEnd/Title/TitleScreen.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/FrontEndMenuPanels.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"
#include "tools/DataBuilder/FrontEndScenes.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameBuildAudio.h"

const char kGameTitleMusicName[] = "TitleMusic";

namespace
{
namespace TG = TarvoGame;
namespace TE = TarvoEngine;

const char kTitleCameraName[] = "TitleCamera";
const char kTitleCanvasName[] = "TitleCanvas";
const char kTitleScreenName[] = "TitleScreen";
const char kTitleTextName[] = "TitleText";
const char kTitlePageName[] = "TitlePage";
const char kTitlePromptName[] = "TitleTapPrompt";
const char kTitlePortraitsName[] = "TitlePortraits";
// Index 0 is the left portrait and index 1 the right, matching the rows of kTitlePortraits that
// FillTitle hands to the first and second target.
const char* const kTitlePortraitNames[] = { "TitlePortraitLeft", "TitlePortraitRight" };
// FillTitle copies exactly three of these, so another page also needs its array length and loop
// bound raised.
const char* const kTitlePages[] = { "Fight your way through the level.", "Free the prisoners on the way.", "Spend your skill points between levels." };
// The pair's portraits: the left and the right one at each shared index.
const FrontEndSprite kTitlePortraits[2][3] = { { kFrontPortrait0, kFrontPortrait1, kFrontPortrait2 }, { kFrontPortrait1, kFrontPortrait2, kFrontPortrait0 } };

// Taking the portraits as a reference to an array of three makes a row of another length a compile
// error, which keeps the fixed count in the body right.
Ref<Array<Ref<TE::Sprite>>> PortraitList(const FrontEndSceneKit& kit, const FrontEndSprite (&portraits)[3])
{
    Ref<Array<Ref<TE::Sprite>>> list = Array<Ref<TE::Sprite>>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        list->Set(i, kit.SpriteOf(portraits[i]));
    return list;
}

// Returns false when a behaviour, a component or the camera's tag could not be set up, so a
// misspelt name shows as a failed fill.
bool FillTitle(const ScriptedLevelContents& contents, const FrontEndSceneKit& kit)
{
    // The object and class names have to match the pairs GameTitleScene pushes into
    // scene.behaviours.
    Ref<TG::TitleScreen> title = BehaviourOf<TG::TitleScreen>(contents, kTitleScreenName, "TarvoGame.TitleScreen");
    Ref<TG::TextOutline> outline = BehaviourOf<TG::TextOutline>(contents, kTitleTextName, "TarvoGame.TextOutline");
    Ref<TG::RandomSpritePair> pair = BehaviourOf<TG::RandomSpritePair>(contents, kTitlePortraitsName, "TarvoGame.RandomSpritePair");
    // The fields below are written through these three references, so the check has to come before
    // the first assignment.
    if (title == nullptr || outline == nullptr || pair == nullptr)
        return false;
    title->pageText = ComponentOf<TE::TextMesh>(contents, kTitlePageName, TypeRecords::TextMesh);
    // The lookup asks for the sprite renderer's type record although the field holds the base
    // Renderer, because the prompt is made as a world sprite.
    title->tapPrompt = ComponentOf<TE::Renderer>(contents, kTitlePromptName, TypeRecords::SpriteRenderer);
    title->pages = Array<Ref<String>>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        title->pages->Set(i, String::NewFromUTF8(kTitlePages[i]));
    outline->outlineSize = 2.0f;
    outline->doubleOnLargeScreens = true;
    pair->firstTarget = ComponentOf<TE::SpriteRenderer>(contents, kTitlePortraitNames[0], TypeRecords::SpriteRenderer);
    pair->secondTarget = ComponentOf<TE::SpriteRenderer>(contents, kTitlePortraitNames[1], TypeRecords::SpriteRenderer);
    // At a shared index the two lists differ: index 0 pairs portraits 0 and 1, index 1 pairs 1 and
    // 2, and index 2 pairs 2 and 0, so the same portrait does not stand on both sides.
    pair->firstSprites = PortraitList(kit, kTitlePortraits[0]);
    pair->secondSprites = PortraitList(kit, kTitlePortraits[1]);
    // The component lookups are checked together here, after the fields are filled. The camera is
    // tagged last, and the short-circuit skips the tag when a lookup came back null.
    return title->pageText != nullptr && title->tapPrompt != nullptr && pair->firstTarget != nullptr && pair->secondTarget != nullptr &&
        SetGameTag(contents, kTitleCameraName, GameTexts::kMainCameraTag);
}
}

ScriptedLevel GameTitleScene(const GameBuildAudio& audio)
{
    ScriptedLevel scene;
    AddClearingCamera(scene, kTitleCameraName);
    // The kit's sheet and built-in references; the title draws in the world.
    FrontEndSceneKit kit(scene, kTitleCanvasName);
    scene.objects.push_back({ kTitleScreenName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    for (const char* className : { "TarvoGame.TitleScreen", "TarvoGame.FrameRateSetter60" })
        scene.behaviours.push_back({ kTitleScreenName, className, true });
    kit.WorldText(kTitleTextName, nullptr, Vector3f(0.0f, 2.6f, 0.0f), 1.2f, "TARVO");
    scene.behaviours.push_back({ kTitleTextName, "TarvoGame.TextOutline", true });
    scene.behaviours.push_back({ kTitleTextName, "TarvoGame.SwingPingPongZ", true });
    kit.WorldText(kTitlePageName, nullptr, Vector3f(0.0f, -0.4f, 0.0f), 0.4f, "");
    kit.WorldSprite(kTitlePromptName, nullptr, Vector3f(0.0f, -3.6f, 0.0f), kFrontButtonHighlighted, 3.0f);
    scene.behaviours.push_back({ kTitlePromptName, "TarvoGame.FrontEnd.SpriteBlink", true });
    // The holder sits at the origin, so the portraits' offsets of -6.5 and 6.5 place them evenly
    // to either side of the centre.
    scene.objects.push_back({ kTitlePortraitsName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kTitlePortraitsName, "TarvoGame.RandomSpritePair", true });
    // The starting sprites are the first entries of the two lists, portrait 0 on the left and 1 on
    // the right, so the pair matches index 0 before a choice is made.
    kit.WorldSprite(kTitlePortraitNames[0], kTitlePortraitsName, Vector3f(-6.5f, -0.4f, 0.0f), kFrontPortrait0, 8.0f);
    kit.WorldSprite(kTitlePortraitNames[1], kTitlePortraitsName, Vector3f(6.5f, -0.4f, 0.0f), kFrontPortrait1, 8.0f);
    // The kit is a local of this function and the callback leaves with the returned scene, so it
    // is captured by value; a reference would dangle.
    scene.fill = [kit](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        return FillTitle(contents, kit);
    };
    AddFrontEndVolumes(scene, kTitleScreenName, FrontEndMixerOf(audio.mixer));
    AddFrontEndTitleMusic(scene, kGameTitleMusicName, audio);
    kit.Finish();
    return scene;
}
