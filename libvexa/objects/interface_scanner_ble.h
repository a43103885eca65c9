#pragma once

#include "link/owned_application.h"
#include "objects/interface_scanner.h"
#include "objects/orvan_ble_scan.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Finds the flame monitors that advertise over Bluetooth LE. The scan object reports devices
// in the thread that made the scanner; they queue up here and scanNext hands them out in
// arrival order, each device once per scan (by its address). updateConnection gives the
// connection built from the device's newest advertisement. A new scan starts from nothing,
// so every device in range is listed again.
//
// Without a Qt application object in the process the scanner creates one ("LibVexa") and
// processes the pending events itself whenever scanNext is called, so devices arrive then.
class InterfaceScannerBLE : public InterfaceScanner {
public:
    explicit InterfaceScannerBLE(std::shared_ptr<Vexa::BleStack> stack = Vexa::BleStack::system(),
                                 std::chrono::milliseconds restartInterval = OrvanBLEScan::RestartInterval);
    ~InterfaceScannerBLE() override;

protected:
    bool doIsScanning() override;
    bool doStart() override;
    std::shared_ptr<Vexa::Connection> doNext() override;
    std::shared_ptr<Vexa::Connection> doUpdate(std::shared_ptr<Vexa::Connection> connection) override;
    bool doStop() override;

private:
    void onConnectionAdded(Vexa::ConnectionPtr connection);
    void onConnectionUpdated(Vexa::ConnectionPtr connection);
    // Under the mutex.
    bool queueIfNew(const Vexa::ConnectionPtr& connection);

    std::unique_ptr<Vexa::OwnedApplication> m_application; // destroyed last
    std::unique_ptr<OrvanBLEScan> m_scan;
    std::mutex m_mutex;
    std::deque<Vexa::ConnectionPtr> m_newConnections;
    std::vector<std::string> m_knownNames;
    std::map<std::string, Vexa::ConnectionPtr> m_newestConnections;
};
