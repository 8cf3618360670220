#pragma once
// An alert: a title, a message and its buttons in the order they were
// added. The host has no widgets: showing one only marks it visible.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

class HostAlertView
{
public:
    HostAlertView(const char* title, const char* message)
        : m_Title(title != nullptr ? title : ""), m_Message(message != nullptr ? message : "")
    {
    }

    // Returns the button's index.
    int32_t AddButton(const char* title)
    {
        m_Buttons.push_back(title != nullptr ? title : "");
        return (int32_t)m_Buttons.size() - 1;
    }

    const core::string& GetTitle() const { return m_Title; }
    const core::string& GetMessage() const { return m_Message; }
    const std::vector<core::string, stl_allocator<core::string, kMemUtility>>& GetButtons() const { return m_Buttons; }

    void Show() { m_Visible = true; }
    void Dismiss() { m_Visible = false; }
    bool IsVisible() const { return m_Visible; }

private:
    core::string m_Title;
    core::string m_Message;
    std::vector<core::string, stl_allocator<core::string, kMemUtility>> m_Buttons;
    bool m_Visible = false;
};
