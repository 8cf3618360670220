#include "Platform/Video/VideoObservers.h"

#include <cstddef>

int32_t VideoObservers::AddObserver(const std::string& name, std::function<void()> callback)
{
    const int32_t token = m_NextToken++;
    m_Observers.push_back(Observer{token, name, std::move(callback)});
    return token;
}

void VideoObservers::RemoveObserver(int32_t token)
{
    for (size_t i = 0; i < m_Observers.size(); ++i)
    {
        if (m_Observers[i].token == token)
        {
            m_Observers.erase(m_Observers.begin() + ptrdiff_t(i));
            return;
        }
    }
}

void VideoObservers::Notify(const std::string& name)
{
    // By token: a callback may add or remove observers.
    std::vector<int32_t> tokens;
    for (const Observer& observer : m_Observers)
    {
        if (observer.name == name)
            tokens.push_back(observer.token);
    }
    for (int32_t token : tokens)
    {
        for (const Observer& observer : m_Observers)
        {
            if (observer.token != token)
                continue;
            const std::function<void()> callback = observer.callback;
            callback();
            break;
        }
    }
}
