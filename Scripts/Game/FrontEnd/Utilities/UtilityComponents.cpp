/*
 * Implements small scene components that share no state with each other. The two colour pulsers
 * run on common templates: Awake picks the renderer to tint, and each Update works out the colour
 * from the game time and applies it. The others act once, at start or on a press or call.
 */
#include "Scripts/Game/FrontEnd/Utilities/UtilityComponents.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Scenes/SceneManager.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/UI/Core/Graphic.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> UtilityText(const char* text) { return String::NewFromUTF8(text); }

        Color Red() { return Color(1.0f, 0.0f, 0.0f, 1.0f); }

        // The colour at the swing's point: 0 to 1 over a period and back.
        Color Swing(Color a, Color b, float period)
        {
            // With a period of 2, time 3 is on the way back: PingPong gives 1, and 1 / 2 = 0.5
            // lies halfway between the colours.
            const float t = Mathf::PingPong(Time::get_time(), period) / period;
            return Color::Lerp(a, b, Mathf::Clamp01(t));
        }

        // A template because the two pulsers have no common base with these fields. It fills just
        // one of the two references, and Show picks by the same flag, so the flag must not change
        // after Awake.
        template<class Pulser>
        void TakeTarget(Pulser& pulser)
        {
            if (pulser.useUiGraphic)
                pulser.graphic = pulser.template GetComponent<TarvoUI::Graphic>();
            else
                pulser.spriteRenderer = pulser.template GetComponent<SpriteRenderer>();
        }

        template<class Pulser>
        void Show(Pulser& pulser, Color colour)
        {
            if (pulser.useUiGraphic)
                pulser.graphic->set_color(colour);
            else
                pulser.spriteRenderer->set_color(colour);
        }
    }

    void ClickToLoadScene::Update()
    {
        if (!Input::GetMouseButtonDown(0))
            return;
        Debug::Log(Strings::Concat(UtilityText(GameTexts::kClickToLoadLogPrefix), sceneName));
        SceneManagement::SceneManager::LoadScene(sceneName);
    }

    void ColorPingPong::Ctor()
    {
        // Both ends start out red, so the swing shows no change until one of them is set.
        colorA = Red();
        colorB = Red();
    }

    void ColorPingPong::Awake() { TakeTarget(*this); }

    void ColorPingPong::Update() { Show(*this, Swing(colorA, colorB, period)); }

    void AcceleratingColorPingPong::Ctor()
    {
        colorA = Red();
        colorB = Red();
    }

    void AcceleratingColorPingPong::Awake() { TakeTarget(*this); }

    void AcceleratingColorPingPong::Update()
    {
        const Color colour = Swing(colorA, colorB, period);
        // The step is taken per frame, after this frame's colour is worked out. From 1 at -0.0001
        // a frame, the floor of 0.001 is reached after about 9990 frames.
        period = Mathf::Max(period + periodChangePerFrame, kShortestPeriod);
        Show(*this, colour);
    }

    void RandomAnimationSpeed::Start()
    {
        // The draw replaces whatever speed held before; with both bounds at their default of 1 it
        // is 1.
        speed = Random::Range(minimumSpeed, maximumSpeed);
        GetComponent<Animation>()->get_Item(clipName)->set_speed(speed);
    }

    void WebLinkOpener::Open() { Application::OpenURL(UtilityText(GameTexts::kWebLink)); }

    void Vector2Logger::Log(Vector2 value) { Debug::Log(Strings::Format(UtilityText(GameTexts::kVector2LogFormat), value.x, value.y)); }
}
