/*
 * Keeps one shared initializer per process through a weak pointer. instance() makes a new one
 * under the mutex once every holder has let go, and each construction bumps a counter.
 */
#include "modbus_initializer.h"

#include "link/modbus_rtu_kit.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex sMutex;
std::weak_ptr<ModbusInitializerImpl> sInstance;
std::atomic<uint64_t> sInitialisations{0};

} // namespace

ModbusInitializerImpl::ModbusInitializerImpl(Key)
    : m_kit(std::make_shared<Vexa::ModbusRtuKit>(Vexa::SerialPortList::system()))
{
    ++sInitialisations;
}

std::shared_ptr<ModbusInitializerImpl> ModbusInitializerImpl::instance()
{
    std::lock_guard lock(sMutex);
    auto live = sInstance.lock();
    // An expired weak pointer means the previous kit is gone; the new instance sets up a fresh kit
    // and counts once more.
    if (!live) {
        live = std::make_shared<ModbusInitializerImpl>(Key{});
        sInstance = live;
    }
    return live;
}

uint64_t ModbusInitializerImpl::initialisations()
{
    return sInitialisations.load();
}
