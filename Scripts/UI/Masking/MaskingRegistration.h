#pragma once
// The masking classes: the contracts, the clippable graphic, the stencil
// mask and its material cache, the rect mask and their shared queries.
class ScriptRegistration;

namespace TarvoUI
{
    void RegisterMaskingClasses(ScriptRegistration& r);
}
