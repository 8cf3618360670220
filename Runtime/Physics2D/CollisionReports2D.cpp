// The reporting half of the contact listener: records become report copies
// after the step, and the copies become the six 2D messages.
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// A missing rigid body counts as asleep.
bool IsReportBodyAwake(const Rigidbody2D* rigidbody)
{
    return rigidbody != nullptr && !IsRigidbody2DSleeping(*rigidbody);
}

// Removal swaps in the last entry, so the order of contacts is not kept. The index stays put after
// a removal because the entry moved into slot i has not been tested yet: with A, B, C and both A
// and C removed, C lands in slot 0, is tested there and goes too, leaving B.
void DropRemovedContactEntries(ContactPairRecord& record)
{
    for (size_t i = 0; i < record.contacts.size();)
    {
        if (record.contacts[i].removed)
        {
            record.contacts[i] = record.contacts.back();
            record.contacts.pop_back();
        }
        else
            ++i;
    }
}

// A state that is neither enter nor exit maps to the stay message, so an enter-exit record must be
// split before it gets here, as ReportContacts does.
const MessageIdentifier& ReportMessage2D(const ContactPairRecord& report)
{
    if (report.trigger)
        return report.state == kContactPairEnter2D ? EngineMessages::OnTriggerEnter2D
             : report.state == kContactPairExit2D  ? EngineMessages::OnTriggerExit2D
                                                   : EngineMessages::OnTriggerStay2D;
    return report.state == kContactPairEnter2D ? EngineMessages::OnCollisionEnter2D
         : report.state == kContactPairExit2D  ? EngineMessages::OnCollisionExit2D
                                               : EngineMessages::OnCollisionStay2D;
}

void SendToComponentObject(const Tarvo::Component* component, const MessageIdentifier& message, void* argument)
{
    GameObject* gameObject = component != nullptr ? component->GetGameObject() : nullptr;
    if (gameObject == nullptr)
        return;
    MessageData data = {};
    data.type = message.parameterType;
    data.value.pointerValue = argument;
    gameObject->SendComponentMessage(message, data);
}

// One side: its collider, then its rigid body when that lies elsewhere.
void SendReportSide(ContactPairRecord& report, const MessageIdentifier& message, Collider2D* collider, const Rigidbody2D* rigidbody, Collider2D* other)
{
    // Both sides share one report, so the receiver is set again before each side is sent.
    report.receivingCollider = collider;
    // A trigger message carries the other collider; a collision message carries the report itself,
    // which lives in the caller's list and is gone once that list is.
    void* argument = report.trigger ? static_cast<void*>(other) : static_cast<void*>(&report);
    SendToComponentObject(collider, message, argument);
    if (rigidbody != nullptr && collider != nullptr && rigidbody->GetGameObject() != collider->GetGameObject())
        SendToComponentObject(rigidbody, message, argument);
}
}

// With no collider given, all pairs are handled. With send false the records still change state or
// are erased, but no message goes out.
void CollisionListener2D::ReportContacts(const Collider2D* collider, bool send)
{
    ContactReportList2D reports;
    for (auto position = m_Pairs.begin(); position != m_Pairs.end(); ++position)
    {
        if (collider != nullptr && position->first.first != collider && position->first.second != collider)
            continue;
        ContactPairRecord& record = *position->second;
        // A rebuilt pair that touches again keeps its state; one left with nothing touching ends
        // here.
        if (record.rebuilding)
        {
            record.rebuilding = false;
            if (record.touchingCount == 0)
                record.state = kContactPairExit2D;
        }
        // Enter and exit are reported even when both bodies sleep; a stay needs one awake body.
        const bool reported = send && (record.state != kContactPairStay2D || IsReportBodyAwake(record.GetFirstRigidbody()) ||
                                          IsReportBodyAwake(record.GetSecondRigidbody()));
        // The copy is taken before removed entries are dropped and before the record is advanced
        // or erased, so it keeps what held in this step.
        if (reported)
            reports.push_back(record);
        if (record.contacts.size() != static_cast<size_t>(record.touchingCount))
            DropRemovedContactEntries(record);
        switch (record.state)
        {
            case kContactPairEnterExit2D:
                if (reported)
                {
                    // A pair that began and ended since the last report yields two reports, enter
                    // first.
                    reports.back().state = kContactPairEnter2D;
                    reports.push_back(reports.back());
                    reports.back().state = kContactPairExit2D;
                }
                EraseRecord(position);
                break;
            case kContactPairExit2D:
                EraseRecord(position);
                break;
            case kContactPairEnter2D:
                record.state = kContactPairStay2D;
                break;
            default:
                break;
        }
    }
    // Messages wait until the walk over m_Pairs is done, so handlers cannot change it under the
    // iterator.
    if (send)
        SendReports(reports);
}

void CollisionListener2D::SendReports(ContactReportList2D& reports)
{
    DisallowImmediateDestroyScope noImmediateDestruction;
    for (ContactPairRecord& report : reports)
    {
        const MessageIdentifier& message = ReportMessage2D(report);
        // Both rigid bodies are read before the first side's handlers run, so those cannot alter
        // where the second side is sent.
        Rigidbody2D* firstRigidbody = report.GetFirstRigidbody();
        Rigidbody2D* secondRigidbody = report.GetSecondRigidbody();
        SendReportSide(report, message, report.firstCollider, firstRigidbody, report.secondCollider);
        SendReportSide(report, message, report.secondCollider, secondRigidbody, report.firstCollider);
    }
}
