#pragma once
class ScriptRegistration;

namespace TarvoUI
{
    // The layout contracts, the rebuild task, the queries and the layout
    // element.
    void RegisterLayoutClasses(ScriptRegistration& r);
}
