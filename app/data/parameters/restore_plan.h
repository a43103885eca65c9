#pragma once
// What restoring a stored parameter set writes into a device, worked out and checked before
// anything is sent: the safety parameters for section 0 and section 1 (each sorted by
// address), and the device settings record the device is to end up with.
//
// A set is restored only when every entry is one that a save writes (ParameterFile::
// setParameters) and every value lies within its parameter's range, filter amplitudes
// included; otherwise the plan carries every fault, named for the user, and nothing may be
// written. The common safety values (safety tag, ids, revisions) identify the device's safety
// kernel: they are saved for the record but never written back.
#include "data/parameter_file.h"
#include "setup/safety_parameters.h"

#include "objects/safety_parameter.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

struct RestorePlan {
    // A value of the set that cannot be written, for the user: the parameter's name, the value
    // as the set holds it (empty when the set holds none) and why.
    struct Fault {
        QString parameter;
        QString value;
        QString reason;
    };

    std::vector<SafetyParameter> section0;
    std::vector<SafetyParameter> section1;
    SafetyParameters::All target;
    std::vector<Fault> faults;

    bool ok() const { return faults.empty(); }
    // One line per fault: the parameter, its value and why it cannot be written.
    QString faultText() const;

    // The parameters at these safety addresses (of either section), for the user: grouped by
    // range, gain control and filter, a filter taken whole named alone.
    QString namesOf(const std::vector<SafetyParameter::Id>& ids) const;
    // The name of the parameter at this safety address, with its range or filter, and the
    // value the set gives it.
    QString nameAt(uint16_t address) const;
    QString valueAt(uint16_t address) const;

    // The settings record with every safety value of the plan put in: what the device holds
    // once the plan has been written, where it held `record` before.
    void applySafetyValues(SafetyParameters::All& record) const;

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
    // A device object's name for the user; its number where it has no name.
    static QString objectName(uint16_t objectId);

private:
    // What a safety address stands for: its group (range, gain control, filter) and its name
    // within the group.
    struct Label {
        QString group;
        QString item;
        QString name; // the item with its range or filter, alone
        QString value;
        bool isFilter = false;
    };
    std::map<uint16_t, Label> m_labels;
};
