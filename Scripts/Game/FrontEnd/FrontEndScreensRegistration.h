#pragma once
// The registration of the later front-end screens' classes (progression,
// statistics, menus, settings, title and rate prompt) and the small utility
// components, called by RegisterFrontEnd.
class ScriptRegistration;

namespace TarvoGame
{
    void RegisterProgressionScreens(ScriptRegistration& r, const char* ns);
    void RegisterStatisticsScreens(ScriptRegistration& r, const char* ns);
    void RegisterMenuScreens(ScriptRegistration& r, const char* ns);
    void RegisterSettingsScreens(ScriptRegistration& r, const char* ns);
    void RegisterTitleScreens(ScriptRegistration& r, const char* ns);
    void RegisterRatingScreens(ScriptRegistration& r, const char* ns);
    void RegisterUtilityComponents(ScriptRegistration& r, const char* ns);
}
