#pragma once
// AudioMixerGroup (class 273): a group of an audio mixer that sources send
// their output into. Sources refer to it by reference; the mixer runtime
// that gives a group its kit channel group is not in this system yet, so a
// source with an output group plays into the master groups.
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Objects/Types/ClassTable.h"

class AudioMixerGroup : public NamedObject
{
public:
    static const TypeRecord* GetStaticTypeRecord() { return &TypeRecords::AudioMixerGroup; }
};
