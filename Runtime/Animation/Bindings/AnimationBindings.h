#pragma once
// The animation module's internal calls, registered once at start-up, one
// registration per call, in table order: the clip and offset playables'
// calls (AnimationPlayableBindings.h), then the legacy Animation
// component's and its states' calls, then the controller playable's
// (AnimatorControllerPlayableBindings.h). A missing native component behind a wrapper
// raises NullReferenceException with an empty message, a missing native
// state one with "GetRef", before any native work; an index outside the
// state list raises "Animation State out of bounds!".
void RegisterAnimationBindings();
