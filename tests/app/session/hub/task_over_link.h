#pragma once

// A hub task re-typed as if its session had been opened over another kind of link: the same
// device and scan facts, only the connection's kind and transport details differ. The hub
// chooses its questions and texts by that kind, which the simulator cannot vary per link.

#include "session/device_interaction_task.h"

#include "link/connection.h"

namespace HubSessionTest {

// The task with its connection replaced by one of `type` (same uuid and scan facts, the
// transport details of that kind at their defaults). A task without a connection comes back
// unchanged.
DeviceInteractionTask overLink(const DeviceInteractionTask& task, Vexa::Connection::Type type);

} // namespace HubSessionTest
