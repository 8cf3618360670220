#pragma once
// MonoBehaviour's custom animation binding: curves on "m_Enabled" turn the
// component on and off. It exists only while the animation module is
// present.

// The custom binding number of MonoBehaviour in the animation module.
constexpr int kMonoBehaviourCustomBinding = 24;

// Creates the binding and registers it with the animation module for the
// type MonoBehaviour; nothing without the module. Class initialisation.
void RegisterMonoBehaviourPropertyBinding();
// Frees the binding made by the registration. Class cleanup.
void CleanupMonoBehaviourPropertyBinding();
