#pragma once
// The drawable elements: the sprite image with its mesh builders, and the
// raw image.
class ScriptRegistration;

namespace TarvoUI
{
    void RegisterGraphicsClasses(ScriptRegistration& r);
}
