/*
 * Drives the input samplers once per frame and shuts them down at the end.
 */
#include "Classes/FrameInput.h"

#include "Classes/ControllerDevices.h"
#include "Classes/DesktopWindowInput.h"
#include "Classes/GameControllers.h"
#include "Classes/MotionSensors.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Runtime/Player/Input/InputManager.h"

void SampleFrameInput()
{
    SampleMotion(GetTarvoViewControllers().GetCurrentOrientation());
    ProcessWindowInput();
    // Without an input manager the mouse simulation and joystick rows are skipped; the other steps
    // still run.
    if (InputManager* input = GetInputManager())
    {
        input->SimulateMouseWithTouches(0);
        SampleJoysticks(*input);
    }
    SyncControllerDevices();
}

void StopFrameInput()
{
    StopMotionSensors();
    RemoveControllerDevices();
    ResetJoysticks();
}
