#pragma once
// The analytics module's process-wide objects: the application information
// record and the advertising-identifier request, made by its init callback
// and destroyed by its cleanup callback. Called by the start-up
// registration lists.
void RegisterAnalyticsModule();
