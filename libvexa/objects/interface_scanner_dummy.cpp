/*
 * Invents fake flame monitor connections: each scan picks a count from 5 to 10, and every doNext
 * returns one device after a pause. uniform draws from the mt19937 engine, and randomUuid,
 * randomDigits and randomAddress build the fields from it. The engine is never reseeded, so a
 * second scan on the same scanner continues the sequence rather than repeating the first. doStart
 * sets m_remaining, doNext decrements it, and doIsScanning reads it.
 */
#include "interface_scanner_dummy.h"

#include <thread>

InterfaceScannerDummy::InterfaceScannerDummy(Vexa::Connection::Type type, Pause pause)
    : m_type(type)
    , m_pause(std::move(pause))
{
    // An empty pause would throw bad_function_call on the first doNext, so it is replaced by a
    // real sleep.
    if (!m_pause)
        m_pause = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
}

uint32_t InterfaceScannerDummy::uniform(uint32_t low, uint32_t high)
{
    // Rejection keeps every value equally likely; engine output is 32 bits wide.
    const uint64_t span = uint64_t{high} - low + 1;
    // limit is the largest multiple of span not above 2^32. For low 5 and high 10, span is 6 and
    // limit is 4294967292. The four engine values from 4294967292 up are drawn again, which leaves
    // each result with 715827882 values. A full 32-bit span gives limit 2^32, and nothing is
    // redrawn.
    const uint64_t limit = (uint64_t{1} << 32) / span * span;
    uint64_t value = 0;
    do {
        value = m_engine();
    } while (value >= limit);
    return static_cast<uint32_t>(low + value % span);
}

bool InterfaceScannerDummy::doStart()
{
    // Inclusive bounds: 5 to 10 devices per scan.
    m_remaining = static_cast<int32_t>(uniform(5, 10));
    return true;
}

std::string InterfaceScannerDummy::randomUuid()
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    // Groups of 8, 4, 4, 4 and 12 characters joined by hyphens make 36 characters. Index 14 is the
    // first character of the third group and index 19 the first of the fourth. uniform(8, 11) puts
    // 8, 9, a or b there.
    for (const int group : {8, 4, 4, 4, 12}) {
        if (!text.empty())
            text += '-';
        for (int i = 0; i < group; ++i) {
            // Version 4 in the third group, variant 10xx in the fourth.
            if (text.size() == 14)
                text += '4';
            else if (text.size() == 19)
                text += Hex[uniform(8, 11)];
            else
                text += Hex[uniform(0, 15)];
        }
    }
    return text;
}

std::string InterfaceScannerDummy::randomDigits(int count)
{
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + uniform(0, 9));
    return digits;
}

std::string InterfaceScannerDummy::randomAddress()
{
    std::string address;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            address += '.';
        address += std::to_string(uniform(10, 254));
    }
    return address;
}

std::shared_ptr<Vexa::Connection> InterfaceScannerDummy::doNext()
{
    if (m_remaining <= 0)
        return nullptr;
    m_pause(NextDelay);
    auto connection = std::make_shared<Vexa::Connection>(m_type, randomUuid());

    Vexa::Connection::Information info;
    // Copies the transport variant that the Connection constructor chose for m_type; only the
    // Modbus TCP alternative takes the invented address.
    info.transport = connection->info().transport;
    const std::string address = randomAddress();
    if (auto* tcp = std::get_if<Vexa::Connection::Information::ModbusTcp>(&info.transport))
        tcp->ipAddress = address;
    info.displayName = "ORVAN #" + randomDigits(7);
    info.deviceName = "KIVO Device";
    info.deviceSN = randomDigits(7);
    // uniform(0, 100) gives 101 values. randomEven holds for the 51 even ones and randomThird for
    // the 34 multiples of 3, so each is slightly above a half and a third.
    info.hasCriticalError = randomEven();
    info.hasError = randomEven();
    info.hasWarning = randomThird();
    info.hasInformation = randomThird();
    Vexa::Connection::Information::FlameMonitorState state;
    state.flameOn = randomEven();
    state.securityCertified = randomEven();
    state.setupFlag = true;
    info.flameMonitor = state;

    connection->setInfo(std::move(info));
    // Decremented only after the device is built; once it reaches zero, doNext returns null and
    // doIsScanning reports false.
    --m_remaining;
    return connection;
}
