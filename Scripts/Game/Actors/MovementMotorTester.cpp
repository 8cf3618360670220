/*
 * The panel holds its own copies of the motor's settings, taken once at start. Each GUI pass edits
 * the copies and then writes them all to the motor, so changes made to those settings elsewhere
 * last only until the next pass. Speed commands go to the motor directly when a button is pressed.
 */
#include "Scripts/Game/Actors/MovementMotorTester.h"

#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Scripts/Engine/IMGUI/GUILayout.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/MovementMotor.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void MovementMotorTester::Start()
    {
        // The copies start out as zero and false, so they must be filled before a GUI pass writes
        // them back.
        motor = GetComponent<MovementMotor>();
        maxSpeed = motor->maxSpeed;
        useAcceleration = motor->useAcceleration;
        acceleration = motor->acceleration;
        useDeceleration = motor->useDeceleration;
        deceleration = motor->deceleration;
    }

    void MovementMotorTester::Update()
    {
        Ref<Transform> transform = get_transform();
        if (transform->get_position().z > kFarthestZ)
            transform->set_position(Vector3::get_zero());
    }

    namespace
    {
        constexpr float kTesterGap = 10.0f;
        Ref<String> TesterText(const char* text) { return String::NewFromUTF8(text); }
        void TesterLabel(const char* text) { GUILayout::Label(TesterText(text), Ref<GUILayout::Options>()); }
        bool TesterButton(const char* text) { return GUILayout::Button(TesterText(text), Ref<GUILayout::Options>()); }
        bool TesterToggle(bool value, const char* text) { return GUILayout::Toggle(value, TesterText(text), Ref<GUILayout::Options>()); }
    }

    // The height leaves out the top margin, so the panel ends at the screen's lower edge: for 600
    // it is 590 high, from 10 to 600.
    Rect MovementMotorTester::PanelArea(int32_t screenHeight) { return Rect(10.0f, 10.0f, 200.0f, static_cast<float>(screenHeight) - 10.0f); }

    float MovementMotorTester::NumberField(float value)
    {
        Ref<String> edited = GUILayout::TextField(Single::ToString(value), Ref<GUILayout::Options>());
        float read = value;
        // A failed parse may still overwrite read, so the old value is returned instead of it.
        return Single::TryParse(edited, read) ? read : value;
    }

    void MovementMotorTester::OnGUI()
    {
        GUILayout::BeginArea(PanelArea(Screen::get_height()));
        TesterLabel(GameTexts::kTesterMaxSpeedLabel);
        maxSpeed = NumberField(maxSpeed);
        GUILayout::Space(kTesterGap);
        useAcceleration = TesterToggle(useAcceleration, GameTexts::kTesterAccelerationLabel);
        acceleration = NumberField(acceleration);
        useDeceleration = TesterToggle(useDeceleration, GameTexts::kTesterDecelerationLabel);
        deceleration = NumberField(deceleration);
        GUILayout::Space(kTesterGap);
        TesterLabel(GameTexts::kTesterTargetSpeedLabel);
        targetSpeed = NumberField(targetSpeed);
        // The speed is capped by the maximum the motor has now; one edited in this same pass
        // reaches it only after the panel is drawn.
        if (TesterButton(GameTexts::kTesterSetSpeedButton))
            motor->SetSpeed(targetSpeed);
        GUILayout::Space(kTesterGap);
        TesterLabel(GameTexts::kTesterRandomMinLabel);
        randomMin = NumberField(randomMin);
        TesterLabel(GameTexts::kTesterRandomMaxLabel);
        randomMax = NumberField(randomMax);
        if (TesterButton(GameTexts::kTesterRandomSpeedButton))
            motor->SetSpeed(Random::Range(randomMin, randomMax));
        GUILayout::Space(kTesterGap);
        if (TesterButton(GameTexts::kTesterResetButton))
            get_transform()->set_position(Vector3::get_zero());
        // Only the wanted speed drops to zero, so the body still slows within the deceleration
        // limit if that is on.
        if (TesterButton(GameTexts::kTesterStopButton))
            motor->SetSpeed(0.0f);
        if (TesterButton(GameTexts::kTesterHaltButton))
        {
            // This stops the body at once. The wanted speed must go to zero as well, or the next
            // physics step would speed it up again.
            motor->SetVelocityMagnitude(0.0f);
            motor->SetSpeed(0.0f);
        }
        GUILayout::EndArea();
        // The method is used rather than the field so that a wanted speed above the new maximum
        // comes down with it.
        motor->SetMaxSpeed(maxSpeed);
        motor->useAcceleration = useAcceleration;
        motor->acceleration = acceleration;
        motor->useDeceleration = useDeceleration;
        motor->deceleration = deceleration;
    }
}
