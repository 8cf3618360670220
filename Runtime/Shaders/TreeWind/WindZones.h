#pragma once
// The process-wide list of wind zones. A wind zone blows along its game
// object's forward axis (directional) or away from its position within a
// radius (spherical). No class of this system makes zones: the list stays
// empty in the player, and code that has zones links them in.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"

class GameObject;

struct WindZone : public IntrusiveListNode
{
    enum Mode : int32_t { kDirectional = 0, kSpherical = 1 };

    GameObject* gameObject = nullptr;
    int32_t mode = kDirectional;
    float radius = 0.0f;
    float windMain = 0.0f;
    // The strength swings around windMain by this share, at this rate.
    float windPulseMagnitude = 0.0f;
    float windPulseFrequency = 0.0f;
};

typedef IntrusiveList<WindZone> WindZoneList;

// The list head, made at start-up (label Physics) or on first use.
WindZoneList& GetWindZones();
void RegisterWindZoneList();
