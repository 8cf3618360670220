#pragma once
// AudioListener (class 81): the ear of the audio system. Every update it
// sends its GameObject's position, velocity and orientation to the kit as
// listener 0, and it takes the GameObject's script filters into the mix
// under the master volume. Main thread only.
#include <cstdint>
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/sound/SoundList.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

class AudioListener : public AudioBehaviour
{
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void Update() override;
    void FixedUpdate() override;
    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    void Update3DAttributes();
    // The GameObject's script filters join the listener's chain (again on
    // "OnDidAddComponent").
    void ApplyFilters();

    const Vector3f& GetPosition() const { return m_LastPosition; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    int32_t GetUpdateKind() const { return m_UpdateKind; }

    SoundListNode<AudioListener> m_Node;

private:
    Vector3f m_LastPosition;
    Vector3f m_Velocity;
    int32_t m_UpdateKind;
    Matrix4x4f m_WorldToLocal;
};

// How a listener or source updates its 3D state: in the fixed step (1) when
// its GameObject or an ancestor has a Rigidbody, else every frame (2).
int32_t DecideAudioUpdateKind(const Tarvo::Component& component);

void RegisterAudioListenerClasses();
