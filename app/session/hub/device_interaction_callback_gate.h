#pragma once

#include <mutex>

class DeviceInteractionHandler;

// The library keeps the callbacks the hub registers for the life of the session objects, which
// may outlive the hub (a service thread that did not stop in time). They reach the hub only
// through this gate, which the destructor closes.
struct DeviceInteractionCallbackGate {
    std::mutex mutex;
    DeviceInteractionHandler* hub = nullptr;

    template <typename F>
    void call(F&& f)
    {
        std::lock_guard lock(mutex);
        if (hub)
            f(*hub);
    }
    void close()
    {
        std::lock_guard lock(mutex);
        hub = nullptr;
    }
};
