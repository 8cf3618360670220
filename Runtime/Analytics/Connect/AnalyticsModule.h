#pragma once
// The analytics module's process-wide objects: the application information
// record, the advertising-identifier request and the session tracker, made
// by its init callbacks and destroyed by its cleanup callbacks. Called by the start-up
// registration lists.
void RegisterAnalyticsModule();
