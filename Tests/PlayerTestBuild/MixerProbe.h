#pragma once
// The test build's mixer probe: "-mixer-set-float NAME VALUE FRAME" sets
// that exposed parameter on every loaded mixer after the frame and reports
// "audio mixer set NAME VALUE result yes|no clock C frame F" (C the mixer
// clock then).

// False when the three values cannot be read.
bool ReadMixerProbeOption(const char* name, const char* value, const char* frame);
void StepMixerProbe(int frame);
