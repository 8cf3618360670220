/*
 * Runs the title as one coroutine: wait, tap, pages, wait, load. The smaller components do their
 * work once in Start, except SpriteBlink, where two parts share a pair of colours: Update keeps
 * fading between them while the Blink coroutine swaps them to turn the blinking on and off.
 */
#include "Scripts/Game/FrontEnd/Title/TitleScreen.h"

#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // Vertical sync goes off because it would otherwise pace the frames by the display instead
        // of the target rate.
        void FixFrameRate(int32_t framesPerSecond)
        {
            QualitySettings::set_vSyncCount(0);
            Application::set_targetFrameRate(framesPerSecond);
        }
    }

    // The button test is true only in the frame of the press, so holding it down counts as one
    // tap.
    bool TitleScreen::Tapped() { return Input::get_anyKey() && Input::GetMouseButtonDown(0); }

    Ref<IEnumerator> TitleScreen::Start()
    {
        pageText->set_text(String::NewFromUTF8(""));
        co_yield New<WaitForSeconds>(kFirstWait);
        while (!Tapped())
            co_yield nullptr;
        tapPrompt->set_enabled(false);
        page = 0;
        // With no pages the loop is skipped, and the first tap leads straight to the load wait.
        while (page < pages->GetLength())
        {
            pageText->set_text((*pages)[page]);
            co_yield New<WaitForSeconds>(kPageWait);
            // Taps are looked for only after the wait, so one made during it is lost, not queued.
            while (!Tapped())
                co_yield nullptr;
            ++page;
        }
        co_yield New<WaitForSeconds>(kLoadWait);
        SceneManagement::SceneManager::LoadScene(kMenuBuildIndex);
    }

    void FrameRateSetter30::Start() { FixFrameRate(30); }
    void FrameRateSetter60::Start() { FixFrameRate(60); }
    void FrameRateSetter::Start() { FixFrameRate(targetFrameRate); }

    namespace FrontEnd
    {
        void SpriteBlink::Ctor()
        {
            // Equal colours make the fade in Update invisible until Blink changes one of them.
            colourA = Color(1.0f, 1.0f, 1.0f, 1.0f);
            colourB = Color(1.0f, 1.0f, 1.0f, 1.0f);
        }

        void SpriteBlink::Start()
        {
            spriteRenderer = GetComponent<SpriteRenderer>();
            StartCoroutine(Blink());
        }

        void SpriteBlink::Update()
        {
            // With halfPeriod 0.1, t rises from 0 to 0.1 and falls back over 0.2 s; at 0.05 the
            // colour is halfway. halfPeriod divides below, so it must be above zero.
            const float t = Mathf::PingPong(Time::get_time(), halfPeriod);
            spriteRenderer->set_color(Color::Lerp(colourA, colourB, t / halfPeriod));
        }

        Ref<IEnumerator> SpriteBlink::Blink()
        {
            co_yield New<WaitForSeconds>(delay);
            // Only the alpha differs, so the sprite fades out and in without changing hue.
            colourA = Color(1.0f, 1.0f, 1.0f, 1.0f);
            colourB = Color(1.0f, 1.0f, 1.0f, 0.0f);
            co_yield New<WaitForSeconds>(blinkDuration);
            colourA = Color(1.0f, 1.0f, 1.0f, 1.0f);
            colourB = Color(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }

    // The upper bound is exclusive, so the length is never drawn; the array needs at least one
    // sprite.
    void RandomSprite::Start() { target->set_sprite((*sprites)[Random::Range(0, sprites->GetLength())]); }

    void RandomSpritePair::Start()
    {
        // Lengths 1 and 3 give 1, so the index is 0 and valid in both arrays.
        const int32_t shared = firstSprites->GetLength() < secondSprites->GetLength() ? firstSprites->GetLength() : secondSprites->GetLength();
        const int32_t index = Random::Range(0, shared);
        firstTarget->set_sprite((*firstSprites)[index]);
        secondTarget->set_sprite((*secondSprites)[index]);
    }
}
