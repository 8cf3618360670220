#pragma once
// AudioBehaviour (class 180, abstract): the base of the audio source and the
// audio listener; no fields of its own.
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/Types/ClassTable.h"

class AudioBehaviour : public Behaviour
{
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &TypeRecords::AudioBehaviour; }
};
