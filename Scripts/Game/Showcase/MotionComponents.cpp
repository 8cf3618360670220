/*
 * Moves, tints and cleans up scene objects, mostly by recomputing one value per frame from the
 * frame time and writing it to the object's own transform, light or material. The sine swings and
 * the scale pulse share SwingStep, which advances the caller's elapsed time; the ping-pong reads
 * the global game time instead. The flickering light and the decal's fade run as coroutines that
 * Start launches after setting the timers they count down. The scroller and the decal read their
 * starting values from the material before they change it.
 */
#include "Scripts/Game/Showcase/MotionComponents.h"

#include <cmath>
#include "Platform/ScriptRuntime/Corlib/Enumerators/ScriptCoroutine.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Mesh/Mesh.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Rendering/Renderer.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        // sin(elapsed / period) after the frame's time, or nothing (false)
        // with a period of 0, which would make it NaN.
        bool SwingStep(float& elapsed, float period, float& value)
        {
            // Time adds up even with a period of 0, so a period set later joins the sine at the
            // time already elapsed and not at 0.
            elapsed += Time::get_deltaTime();
            if (period == 0.0f)
                return false;
            // The quotient is in radians: a full swing takes 2 pi x period seconds, about 6.28 s
            // for a period of 1.
            value = Mathf::Sin(elapsed / period);
            return true;
        }

        // Replaces the whole local rotation, so nothing accumulates and any turn about the other
        // axes is lost. With an amplitude of 30 and a sine of 0.5 the object stands at 15 degrees.
        void Swing(const Ref<Transform>& transform, float& elapsed, float amplitude, float period, Vector3 axis)
        {
            float s = 0.0f;
            if (SwingStep(elapsed, period, s))
                transform->set_localRotation(Quaternion::Euler(axis * (s * amplitude)));
        }
    }

    void ScalePulse::Update()
    {
        float s = 0.0f;
        if (!SwingStep(elapsed, period, s))
            return;
        const float grow = s * amplitude;
        // Unlike the swings this adds to the current scale, and no base scale is kept: an
        // amplitude of 0.5 and a sine of 0.2 add 0.1 in that frame, on top of all earlier steps.
        get_transform()->set_localScale(get_transform()->get_localScale() + Vector3(grow, grow, grow));
    }

    void SwingPingPongZ::Update()
    {
        // Global time keeps all objects with the same halfPeriod in step, whenever they were
        // created. With the defaults, 1.25 s gives t = 0.5 and 90 degrees, and so does 3.75 s on
        // the way back.
        const float t = Mathf::PingPong(Time::get_time() / halfPeriod, 1.0f);
        get_transform()->set_localEulerAngles(Vector3(0, 0, Mathf::LerpAngle(fromAngle, toAngle, t)));
    }

    void SwingX::Update() { Swing(get_transform(), elapsed, amplitude, period, Vector3(1, 0, 0)); }

    void SwingY::Update() { Swing(get_transform(), elapsed, amplitude, period, Vector3(0, 1, 0)); }

    void SwingZ::Update() { Swing(get_transform(), elapsed, amplitude, period, Vector3(0, 0, 1)); }

    void RandomSwingZ::Start()
    {
        // y holds the period and x the amplitude: by default 1 to 2 and 2 to 3.
        period = Random::Range(minAmplitudeAndPeriod.y, maxAmplitudeAndPeriod.y);
        const float r = Random::Range(0.0f, 1.0f);
        const float a = Random::Range(minAmplitudeAndPeriod.x, maxAmplitudeAndPeriod.x);
        amplitude = r > 0.5f ? a : -a;
    }

    void RandomSwingZ::Update() { Swing(get_transform(), elapsed, amplitude, period, Vector3(0, 0, 1)); }

    void MoveTowardsTarget::Update()
    {
        if (!target)
            return;
        get_transform()->set_position(Vector3::MoveTowards(get_transform()->get_position(), target->get_position(), speed * Time::get_deltaTime()));
    }

    void LightFlicker::Start()
    {
        // Set before the routine starts, because Flicker subtracts from it on its first pass.
        timer = interval;
        StartCoroutine(String::NewFromUTF8(GameTexts::kLightFlickerRoutineName));
    }

    // Runs until its coroutine is stopped. With an interval of 0.12 and frames of 0.05 the timer
    // goes 0.07, 0.02, -0.01, and the fourth pass switches again; the timer restarts from the full
    // interval, so the overshoot is dropped.
    Ref<IEnumerator> LightFlicker::Flicker()
    {
        Ref<Light> light = GetComponent<Light>();
        for (bool first = true;; first = false)
        {
            if (first || timer <= 0.0f)
            {
                if (!first)
                    timer = interval;
                light->set_enabled(!light->get_enabled());
            }
            timer -= Time::get_deltaTime();
            co_yield nullptr;
        }
    }

    void UVScroller::Start()
    {
        scrolledMaterial = GetComponent<Renderer>()->get_material();
        offset = scrolledMaterial->GetTextureOffset(String::NewFromUTF8(GameTexts::kMainTextureProperty));
    }

    void UVScroller::Update() { SetOffset(offset + scrollSpeed * Time::get_deltaTime()); }

    void UVScroller::SetOffset(Vector2 value)
    {
        // fmod keeps the sign: 1.2 becomes 0.2 and -1.2 becomes -0.2. Going on from the remainder
        // keeps the offset from growing until float precision suffers.
        offset = Vector2(std::fmod(value.x, 1.0f), std::fmod(value.y, 1.0f));
        scrolledMaterial->SetTextureOffset(String::NewFromUTF8(GameTexts::kMainTextureProperty), value);
    }

    void SpriteSheetDecal::Awake()
    {
        tint = GetComponent<Renderer>()->get_material()->get_color();
        initialAlpha = tint.a;
    }

    // Needs at least one column and row, which Start checks. Tile 5 of a 4 x 2 sheet is column 1,
    // row 1, so its corners run from (0.25, 0.5) to (0.5, 1). The order of kCorners must match the
    // order of the mesh's four vertices.
    void SpriteSheetDecal::TileCoordinates(int32_t i, int32_t columnCount, int32_t rowCount, Vector2 (&corners)[4])
    {
        static constexpr float kCorners[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
        const int32_t column = i % columnCount;
        const int32_t row = i / columnCount;
        for (int32_t k = 0; k < 4; ++k)
            corners[k] = Vector2((static_cast<float>(column) + kCorners[k][0]) / static_cast<float>(columnCount),
                (static_cast<float>(row) + kCorners[k][1]) / static_cast<float>(rowCount));
    }

    void SpriteSheetDecal::Start()
    {
        const int32_t columnCount = static_cast<int32_t>(columns);
        const int32_t rowCount = static_cast<int32_t>(rows);
        // A sheet of no column or row has no tile: its coordinates would
        // divide by zero.
        if (columnCount >= 1 && rowCount >= 1)
        {
            Vector2 corners[4];
            // The upper bound is exclusive: a 4 x 2 sheet draws 0 to 7.
            TileCoordinates(Random::Range(0, static_cast<int32_t>(columns * rows)), columnCount, rowCount, corners);
            Ref<Array<Vector2>> uv = Array<Vector2>::New(4);
            for (int32_t k = 0; k < 4; ++k)
                (*uv)[k] = corners[k];
            GetComponent<MeshFilter>()->get_mesh()->set_uv(uv);
        }
        if (randomRotation)
            get_transform()->Rotate(Vector3(0, 0, 1), Random::Range(0.0f, 360.0f), Space::Self);
        remaining = lifetime;
        // A lifetime of 10 with 80 percent gives 8: opaque for 2 s, then fading.
        fadeTime = lifetime * fadePercent / 100.0f;
        tint.a = initialAlpha;
        ApplyTint();
        // A second Fade running alongside would subtract the frame time twice and halve the
        // lifetime.
        StopAllCoroutines();
        StartCoroutine(String::NewFromUTF8(GameTexts::kDecalFadeRoutineName));
    }

    // The last pass takes remaining to 0 or below, which the clamp turns into an alpha of exactly
    // 0.
    Ref<IEnumerator> SpriteSheetDecal::Fade()
    {
        while (remaining > 0.0f)
        {
            remaining -= Time::get_deltaTime();
            if (remaining <= fadeTime)
            {
                // No fade time: it ends at once rather than at 0 / 0.
                tint.a = fadeTime > 0.0f ? initialAlpha * Mathf::Clamp01(remaining / fadeTime) : 0.0f;
                ApplyTint();
            }
            co_yield nullptr;
        }
    }

    void SpriteSheetDecal::ApplyTint() { GetComponent<Renderer>()->get_material()->set_color(tint); }

    void RenderTargetCleanup::OnDestroy()
    {
        if (Object::op_Implicit(displayObject))
        {
            // The material is reached through the display object, so it goes first. The shared
            // material is read because get_material would make a copy, and only that copy would be
            // destroyed.
            if (Ref<Renderer> renderer = displayObject->GetComponent<Renderer>())
                if (Ref<Material> material = renderer->get_sharedMaterial())
                    Object::DestroyImmediate(material);
            Object::DestroyImmediate(displayObject);
        }
        if (Object::op_Implicit(renderTarget))
            Object::DestroyImmediate(renderTarget);
        if (Object::op_Implicit(targetCamera))
            Object::DestroyImmediate(targetCamera->get_gameObject());
    }
}
