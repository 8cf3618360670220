#pragma once
// For tests: an audio clip made at run time, reset, destroyed with the scope.
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"

struct ScopedClip
{
    ScopedClip() : clip(static_cast<AudioClip*>(Object::Produce(&TypeRecords::AudioClip, 0, kMemBaseObject, kCreateObjectDefault))) { clip->Reset(); }
    ~ScopedClip() { DestroySingleObject(clip); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;
    AudioClip* operator->() const { return clip; }
    AudioClip* clip;
};
