/*
 * At the listed frames, the named object's world position is projected through the main camera and
 * logged. The object and the camera are looked up anew each time, so either may come and go
 * between frames.
 */
#include "Tests/PlayerTestBuild/BlastProbe.h"

#include <string>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"

namespace PlayerTests
{
void BlastProbe::LateUpdate()
{
    const int32_t frame = ListedFrameNow(frames);
    // An unset name writes no line at all, unlike a name that finds no object.
    if (frame < 0 || blast == nullptr)
        return;
    const std::string prefix = "blast " + std::to_string(frame) + " ";
    Ref<TarvoEngine::Camera> camera = TarvoEngine::Camera::get_main();
    Ref<TarvoEngine::GameObject> object = TarvoEngine::GameObject::Find(blast);
    if (camera == nullptr || object == nullptr)
    {
        LogLine(prefix + "none");
        return;
    }
    const TarvoEngine::Vector3 screen = camera->WorldToScreenPoint(object->get_transform()->get_position());
    // The depth in screen.z is left out.
    LogLine(prefix + "at " + FloatBits(screen.x) + " " + FloatBits(screen.y));
}

void RegisterBlastProbe(ScriptRegistration& r)
{
    r.Class<BlastProbe>(kNamespace, "BlastProbe").MessageMethods().TARVO_FIELD(BlastProbe, blast, kFieldPublic).TARVO_FIELD(BlastProbe, frames, kFieldPublic);
}
}
