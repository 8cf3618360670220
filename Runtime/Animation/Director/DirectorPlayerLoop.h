#pragma once
// The director's ten player-loop steps, each with its gate: the phases of the
// world only while the world ran when the frame began, phase 6 only in a
// rendered frame on a usable device, the not-playing step only while the
// world does not run.

void InstallDirectorPlayerLoopSteps();
void RemoveDirectorPlayerLoopSteps();
