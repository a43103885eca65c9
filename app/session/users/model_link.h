#pragma once

#include <mutex>

// A worker's link to a list model that someone else owns (a handler's member, the hub's
// model). The worker changes the model only through with(); the owner detaches the link
// before the model goes, so that a step still running or posted earlier finds no model
// instead of a destroyed one. The lock is held only while a change is handed to the model
// (the models queue it to their own thread), never while the model notifies its views.
template <class Model>
class ModelLink {
public:
    void attach(Model* model)
    {
        std::lock_guard lock(m_mutex);
        m_model = model;
    }
    void detach() { attach(nullptr); }

    // Runs change on the model; false (and nothing run) without one.
    template <class Change>
    bool with(Change&& change)
    {
        std::lock_guard lock(m_mutex);
        if (!m_model)
            return false;
        change(*m_model);
        return true;
    }

    bool attached() const
    {
        std::lock_guard lock(m_mutex);
        return m_model != nullptr;
    }

private:
    mutable std::mutex m_mutex;
    Model* m_model = nullptr;
};
