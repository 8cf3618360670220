/*
 * Sends the listener's place, motion and facing to the kit and moves its GameObject's script
 * filters into the mix. Registration notes the starting position, joins the manager's list,
 * applies the filters and sends a first set of attributes. After that Update and FixedUpdate share
 * one job: the first to run decides the update kind, and only the one that matches it sends.
 * Velocity is measured from the position of the previous send, so each send prepares the next.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
    const char* const kListenerSource = "Runtime/Audio/AudioListener";

    // Scales to length 1, so (0, 0, 2) becomes (0, 0, 1). A vector no longer than 1e-5 becomes
    // zero, which avoids dividing by almost nothing.
    Vector3f UnitOrZero(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
    }

    AudioKit::Vector3 KitVector(const Vector3f& v) { return AudioKit::Vector3{ v.x, v.y, v.z }; }
}

// An update kind of 0 means undecided; the first Update or FixedUpdate replaces it with 1 or 2.
AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode)
    , m_Node(this)
    , m_LastPosition(0.0f, 0.0f, 0.0f)
    , m_Velocity(0.0f, 0.0f, 0.0f)
    , m_UpdateKind(0)
    , m_WorldToLocal(Matrix4x4f::identity)
{
}

AudioListener::~AudioListener() = default;

const TypeRecord* AudioListener::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* AudioListener::GetStaticTypeRecord()
{
    return &TypeRecords::AudioListener;
}

// The walk starts at the component's own Transform and climbs through the parents, stopping at the
// first Rigidbody. Without a GameObject or Transform the answer is 2.
int32_t DecideAudioUpdateKind(const Tarvo::Component& component)
{
    const GameObject* gameObject = component.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    for (; transform != nullptr; transform = transform->GetParent())
        if (const GameObject* owner = transform->GetGameObject())
            if (owner->FindComponentOfType(&TypeRecords::Rigidbody) != nullptr)
                return 1;
    return 2;
}

void AudioListener::Update()
{
    // Decided once and then kept: a Rigidbody added or a parent changed later does not alter the
    // kind.
    if (m_UpdateKind == 0)
        m_UpdateKind = DecideAudioUpdateKind(*this);
    if (m_UpdateKind == 2)
        Update3DAttributes();
}

void AudioListener::FixedUpdate()
{
    // Either step may be the first to run, so both carry the decision.
    if (m_UpdateKind == 0)
        m_UpdateKind = DecideAudioUpdateKind(*this);
    if (m_UpdateKind == 1)
        Update3DAttributes();
}

void AudioListener::Update3DAttributes()
{
    const Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    m_WorldToLocal = transform->GetWorldToLocalMatrix();
    const TimeManager* time = GetTimeManager();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // The delta test also covers a missing time manager, whose delta is 0, so time is not
    // dereferenced then. Moving 1 unit in 0.02 seconds gives a factor of 50 and a velocity of 50;
    // with a delta near zero the factor is 1 and the velocity is the bare displacement.
    const float inverseDelta = delta > 1e-5f ? time->GetInvDeltaTime() : 1.0f;
    m_Velocity = (position - m_LastPosition) * inverseDelta;
    const AudioKit::Vector3 up = KitVector(UnitOrZero(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f))));
    const AudioKit::Vector3 forward = KitVector(UnitOrZero(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))));
    const AudioKit::Vector3 kitPosition = KitVector(position);
    const AudioKit::Vector3 velocity = KitVector(m_Velocity);
    AudioManager* manager = GetAudioManagerPtr();
    // Without a kit system only the sending is skipped; the cached position, velocity and matrix
    // still move on.
    if (manager != nullptr && manager->GetKitSystem() != nullptr)
        AUDIO_KIT_LOGGED(kListenerSource, manager->GetKitSystem()->set3DListenerAttributes(0, &kitPosition, &velocity, &forward, &up));
    // Has to follow the velocity calculation, which would otherwise come out as zero.
    m_LastPosition = position;
}

void AudioListener::RegisterWithManager()
{
    // Taken before the first send below, so that a listener standing at x = 3 does not report a
    // jump from the origin as velocity.
    if (const Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr)
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(*this);
    ApplyFilters();
    Update3DAttributes();
}

void AudioListener::UnregisterFromManager()
{
    // The node unlinks itself, so this works without asking for the manager.
    m_Node.RemoveFromList();
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    const GameObject* gameObject = GetGameObject();
    if (manager == nullptr || manager->GetChannelGroup_FX_IgnoreVolume() == nullptr || gameObject == nullptr)
        return;
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        // Components that are not scripts, and scripts that give no filter unit, are passed over.
        MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(gameObject->GetComponentAt(i));
        AudioKit::DSP* dsp = behaviour != nullptr ? behaviour->GetOrCreateAudioFilterDSP() : nullptr;
        if (dsp == nullptr)
            continue;
        void* userData = nullptr;
        // The unit's user data is taken to be its AudioCustomFilter; the cast is not checked, so
        // whatever creates the unit has to store exactly that type.
        dsp->getUserData(&userData);
        AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
        if (filter == nullptr)
            continue;
        // A filter that already belongs to a source stays with it. This is tested before the
        // removal below, so the source's chain is left intact.
        if (filter->m_Source != nullptr)
        {
            WarningString(kFilterTakenByListenerWarning, GetInstanceID());
            continue;
        }
        filter->m_Listener = this;
        // This method runs again when components are added, so the unit may already sit in a
        // chain; it is taken out before being put in.
        AUDIO_KIT_LOGGED(kListenerSource, dsp->remove());
        AUDIO_KIT_LOGGED(kListenerSource, GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0));
    }
}

void RegisterAudioListenerClasses()
{
    SetClassFactory(TypeRecords::AudioListener, &ObjectFactoryOf<AudioListener>, sizeof(AudioListener));
    SetClassHooks(
        TypeRecords::AudioListener,
        [] {
            // The static cast relies on the callback being registered for AudioListener's own
            // type.
            GetMessageHandler().RegisterMessageCallback(TypeRecords::AudioListener, EngineMessages::OnDidAddComponent,
                [](Object* receiver, int32_t, const MessageData&) { static_cast<AudioListener*>(receiver)->ApplyFilters(); }, &TypeRecords::Component);
        },
        nullptr, nullptr);
}
