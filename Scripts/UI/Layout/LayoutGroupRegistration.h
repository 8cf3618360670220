#pragma once
class ScriptRegistration;

namespace TarvoUI
{
    // The layout groups: the base, the row and column, and the grid.
    void RegisterLayoutGroupClasses(ScriptRegistration& r);
}
