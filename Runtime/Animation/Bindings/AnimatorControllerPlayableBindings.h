#pragma once
// The controller playable's 41 internal calls, in table order. Every call
// checks its handle and the playable's class first (the parameter and
// layer-count calls too). Parameter failures never raise: they log the
// playable's warnings and answer the getter's zero.
void RegisterAnimatorControllerPlayableBindings();
