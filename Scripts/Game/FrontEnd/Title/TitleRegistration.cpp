/*
 * Describes the title's components to the script runtime: a class under its namespace and name,
 * then its fields with their flags, then its message methods. RegisterTitleScreens does this on
 * the registration object handed in, with one chain of calls for each class. The class names
 * repeat those given to TARVO_CLASS_NAMED in the headers, so the two have to change together, and
 * a new field needs a line of its own here.
 */
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Game/FrontEnd/FrontEndScreensRegistration.h"
#include "Scripts/Game/FrontEnd/Title/TextOutline.h"
#include "Scripts/Game/FrontEnd/Title/TitleScreen.h"

namespace TarvoGame
{
    namespace
    {
        // For values the components expect to be given, such as the pages or the sprites.
        constexpr uint32_t kTitleSetting = kFieldPublic;
        // For state the components fill in themselves, such as page or spriteRenderer. The C++
        // members are public, yet they are registered as private and kept out of serialization.
        constexpr uint32_t kTitleRunTime = kFieldPrivate | kFieldNotSerialized;
    }

    void RegisterTitleScreens(ScriptRegistration& r, const char* ns)
    {
        r.Class<TitleScreen>(ns, "TitleScreen")
            .TARVO_FIELD(TitleScreen, tapPrompt, kTitleSetting)
            .TARVO_FIELD(TitleScreen, pages, kTitleSetting)
            .TARVO_FIELD(TitleScreen, pageText, kTitleSetting)
            .TARVO_FIELD(TitleScreen, page, kTitleRunTime)
            .MessageMethods();
        // No fields here or on the next class: their rates are constants in Start, while
        // FrameRateSetter reads its rate from a field.
        r.Class<FrameRateSetter30>(ns, "FrameRateSetter30").MessageMethods();
        r.Class<FrameRateSetter60>(ns, "FrameRateSetter60").MessageMethods();
        r.Class<FrameRateSetter>(ns, "FrameRateSetter").TARVO_FIELD(FrameRateSetter, targetFrameRate, kTitleSetting).MessageMethods();
        r.Class<TextOutline>(ns, "TextOutline")
            .TARVO_FIELD(TextOutline, outlineSize, kTitleSetting)
            .TARVO_FIELD(TextOutline, outlineColour, kTitleSetting)
            .TARVO_FIELD(TextOutline, doubleOnLargeScreens, kTitleSetting)
            .TARVO_FIELD(TextOutline, largeScreenThreshold, kTitleSetting)
            .TARVO_FIELD(TextOutline, text, kTitleRunTime)
            .TARVO_FIELD(TextOutline, textRenderer, kTitleRunTime)
            .MessageMethods();
        // The namespace is written out instead of passing ns, as this class is declared in
        // TarvoGame.FrontEnd. Blink, the coroutine that Start launches, is registered by name
        // besides the message methods.
        r.Class<FrontEnd::SpriteBlink>("TarvoGame.FrontEnd", "SpriteBlink")
            .TARVO_FIELD(FrontEnd::SpriteBlink, colourA, kTitleSetting)
            .TARVO_FIELD(FrontEnd::SpriteBlink, colourB, kTitleSetting)
            .TARVO_FIELD(FrontEnd::SpriteBlink, halfPeriod, kTitleSetting)
            .TARVO_FIELD(FrontEnd::SpriteBlink, delay, kTitleSetting)
            .TARVO_FIELD(FrontEnd::SpriteBlink, blinkDuration, kTitleSetting)
            .TARVO_FIELD(FrontEnd::SpriteBlink, spriteRenderer, kTitleRunTime)
            .MessageMethods()
            .TARVO_METHOD(FrontEnd::SpriteBlink, Blink);
        r.Class<RandomSprite>(ns, "RandomSprite")
            .TARVO_FIELD(RandomSprite, target, kTitleSetting)
            .TARVO_FIELD(RandomSprite, sprites, kTitleSetting)
            .MessageMethods();
        r.Class<RandomSpritePair>(ns, "RandomSpritePair")
            .TARVO_FIELD(RandomSpritePair, firstTarget, kTitleSetting)
            .TARVO_FIELD(RandomSpritePair, secondTarget, kTitleSetting)
            .TARVO_FIELD(RandomSpritePair, firstSprites, kTitleSetting)
            .TARVO_FIELD(RandomSpritePair, secondSprites, kTitleSetting)
            .MessageMethods();
    }
}
