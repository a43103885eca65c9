#pragma once

#include "objects/safety_data_map.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace Parameter {

// Names device parameters for parameter lists and reports, through the program's translation
// tables: the display name and group of a device object, the name of a parameter group and
// the name of a safety parameter. Holds no state; one instance serves one job.
class Naming : public QObject {
    Q_OBJECT

public:
    explicit Naming(QObject* parent = nullptr);
    ~Naming() override;

    // Empty for an object without a name.
    QString parameterName(uint16_t objectId) const;
    // The group bit of a device object, or none.
    std::optional<uint32_t> parameterGroup(uint16_t objectId) const;
    // Empty for a value that is not a single named group bit.
    QString groupName(uint32_t group) const;
    // Empty for a parameter without a name.
    QString safetyParameterName(SafetyParamId id) const;

    // Group bits.
    static constexpr uint32_t kBusSettings = 256;
    static constexpr uint32_t kCurrentOutputSettings = 512;
};

} // namespace Parameter
