#pragma once
// The registration of the progression, statistics and menu screens'
// classes, called by RegisterFrontEnd.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterProgressionScreens(ScriptRegistration& r, const char* ns);
    void RegisterStatisticsScreens(ScriptRegistration& r, const char* ns);
    void RegisterMenuScreens(ScriptRegistration& r, const char* ns);
}
