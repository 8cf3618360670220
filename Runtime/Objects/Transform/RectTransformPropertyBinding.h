#pragma once
// RectTransform's custom animation binding: the one animatable float
// "m_LocalPosition.z" (the x and y follow from the anchors). It exists only
// while the animation module is present.

// The custom binding number of RectTransform in the animation module.
constexpr int kRectTransformCustomBinding = 28;

// Creates the binding and registers it with the animation module for the
// type RectTransform; nothing without the module. Class initialisation.
void RegisterRectTransformPropertyBinding();
// Frees the binding made by the registration. Class cleanup.
void CleanupRectTransformPropertyBinding();
