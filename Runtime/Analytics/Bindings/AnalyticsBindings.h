#pragma once
// The native side of the analytics script API's internal calls: custom
// event data owning a native UserCustomEvent, and the handler holding a
// reference on the analytics manager's analytics object. Without the
// manager a handler holds nothing and every send answers 1 (not
// initialised).

// Registers them; the start-up registration lists call it.
void RegisterAnalyticsBindings();
