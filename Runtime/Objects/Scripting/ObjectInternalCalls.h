#pragma once
// The object model's internal calls, registered by the start-up registration
// lists before scripts run.
void RegisterObjectInternalCalls();
