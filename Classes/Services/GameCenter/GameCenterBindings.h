#pragma once
// The native targets of GameCenterPlatform's internal calls that sign the
// local player in and answer for it.

void RegisterGameCenterBindings();
