// The step's collision records, kept across steps with their contact lists.
#include <utility>
#include "Runtime/Physics/Reports/PhysicsReports.h"

Collision& CollisionRecordList::Add()
{
    if (m_Count == m_Records.size())
    {
        m_Records.emplace_back();
        ++m_Count;
        return m_Records.back();
    }
    // Every field as a new record has it, the contact list keeping its storage.
    Collision& record = m_Records[m_Count++];
    auto contacts = std::move(record.contacts);
    contacts.clear();
    record = Collision();
    record.contacts = std::move(contacts);
    return record;
}
