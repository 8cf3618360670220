#pragma once
// The animation module's internal calls, registered once at start-up, one
// registration per call: the legacy Animation component's calls. A missing
// native component behind a wrapper raises NullReferenceException with an
// empty message before any native work.
void RegisterAnimationBindings();
