#pragma once
// What restoring a stored parameter set writes into a device, worked out and checked before
// anything is sent: the safety parameters for section 0 and section 1 (each sorted by
// address), and the device settings record the device is to end up with.
//
// A set is restored only when every entry is one that a save writes (ParameterFile::
// setParameters) and every value lies within its parameter's range; otherwise the plan
// carries the first fault and nothing may be written. The common safety values (safety tag,
// ids, revisions) identify the device's safety kernel: they are saved for the record but
// never written back.
#include "data/parameter_file.h"
#include "setup/safety_parameters.h"

#include "objects/safety_parameter.h"

#include <QString>

#include <vector>

struct RestorePlan {
    std::vector<SafetyParameter> section0;
    std::vector<SafetyParameter> section1;
    SafetyParameters::All target;
    // Empty when the plan may be carried out.
    QString error;

    // The settings record with every safety value of the plan put in: what the device holds
    // once the plan has been written, where it held `record` before.
    void applySafetyValues(SafetyParameters::All& record) const;

    bool ok() const { return error.isEmpty(); }

    // target starts as a copy of current; each device-setting entry changes only its own field.
    static RestorePlan build(const ParameterFile& set, const SafetyParameters::All& current);

    // The section-1 safety values in set order with what they stand for.
    struct SafetyValue {
        ParameterFile::SafetyKey key;
        SafetyParameter parameter;
    };
    std::vector<SafetyValue> safetyValues;
    std::vector<std::pair<size_t, ParameterFile::Amplitudes>> filters;

    // Device objects whose values a settings record holds (the ones a save writes).
    static bool isDeviceSetting(uint16_t objectId);
};
