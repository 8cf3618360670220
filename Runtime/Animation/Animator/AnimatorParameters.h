#pragma once
// The animator's script-facing calls: the parameter writes that hash a
// name or take an id with the warning a write's status earns, and the IK
// goal setters.
#include <cstdint>

class Animator;

// Warns for a status of exactly 16 ("Parameter '%s' is controlled by a
// curve."), 4 ("... does not exist.") or 2 ("Parameter type '%s' does not
// match."); any other status, several bits included, says nothing. The
// name-based form names the animator as the message's object.
void ReportParameterError(int32_t status, const char* name, const Animator& animator);
// The parameter is named "Hash %d" and the message has no object.
void ReportParameterErrorById(int32_t status, int32_t id);

// The internal calls of the script Animator but "StringToHash": the eight
// parameter writes and the two IK goal setters.
void RegisterAnimatorBindings();
