#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/QualitySettings.h"

void RegisterCameraClasses()
{
    RegisterGraphicsSettingsClass();
    RegisterQualitySettingsClass();
    RegisterCameraClass();
}
