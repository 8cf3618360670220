#pragma once
// The time values shaders read: _Time, _SinTime, _CosTime, _PiTime and
// tarvo_DeltaTime among the current device's builtin vectors.

class BuiltinShaderParamValues;

// time in seconds; a negative time takes the time manager's current time.
// The delta times are held within 0.005 and 0.2.
void SetShaderTimeValues(float time);

// The five vectors from a time and the two delta times (clamped here).
void WriteShaderTimeValues(BuiltinShaderParamValues& values, float time, float deltaTime, float smoothDeltaTime);
