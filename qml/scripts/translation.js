// Display texts of codes and durations. Stateless: every function reads only its arguments,
// so each importer's own copy of the script gives the same results.

const secondsPerMinute = 60
const secondsPerHour = 3600
const secondsPerDay = 86400
const secondsPerWeek = 604800
const secondsPerMonth = 2592000
const secondsPerYear = 31536000
// The device's expiry for "never expires": the largest unsigned 32-bit value.
const expiryNever = 4294967295

function stateOnOff(state) {
    return state ? qsTrId("label_state_on") : qsTrId("label_state_off")
}

function translatePasswordSetStatus(status) {
    switch (status) {
    case 0: return qsTrId("text_password_not_changed")
    case 1: return qsTrId("text_password_changed")
    case 2: return qsTrId("text_password_not_valid")
    case 3: return qsTrId("text_password_reused")
    default: return ""
    }
}

// Names of the link types; product names, so not translated.
function interfaceName(type) {
    switch (type) {
    case 0: return "Bluetooth"
    case 1: return "USB"
    case 2: return "Modbus RTU"
    case 3: return "Modbus TCP"
    default: return "Invalid interface"
    }
}

function rangeName(range) {
    switch (range) {
    case 0: return "A"
    case 1: return "B"
    case 2: return "C"
    case 3: return "D"
    default: return "?"
    }
}

function countToString(count) {
    switch (count) {
    case 0: return qsTrId("label_never")
    case 1: return qsTrId("label_once")
    case 2: return qsTrId("label_two_times")
    case 3: return qsTrId("label_tree_times")
    default: return ""
    }
}

// The lookup takes whole counts: a fraction is cut toward zero before the form is chosen.
function unitText(longId, shortId, count, short) {
    return qsTrId(short ? shortId : longId, Math.trunc(count))
}

function yearsToString(years, short) { return unitText("label_n_years", "short_n_years", years, short) }
function monthsToString(months, short) { return unitText("label_n_months", "short_n_months", months, short) }
function weeksToString(weeks, short) { return unitText("label_n_weeks", "short_n_weeks", weeks, short) }
function daysToString(days, short) { return unitText("label_n_days", "short_n_days", days, short) }
function hoursToString(hours, short) { return unitText("label_n_hours", "short_n_hours", hours, short) }
function minutesToString(minutes, short) { return unitText("label_n_minutes", "short_n_minutes", minutes, short) }
function secondsToString(seconds, short) { return unitText("label_n_seconds", "short_n_seconds", seconds, short) }

// Days, hours, minutes and seconds, leaving out zero units; no duration at all reads 0 seconds.
function timeToString(time) {
    const seconds = time % secondsPerMinute
    const minutes = Math.floor(time / secondsPerMinute) % 60
    const hours = Math.floor(time / secondsPerHour) % 24
    const days = Math.floor(time / secondsPerDay)
    let text = ""
    if (days > 0)
        text += daysToString(days) + " "
    if (hours > 0)
        text += hoursToString(hours) + " "
    if (minutes > 0)
        text += minutesToString(minutes) + " "
    if (text === "" || seconds > 0)
        text += secondsToString(seconds)
    return text.trim()
}

// Only the largest unit that the whole duration reaches; the rest is dropped, never rounded up.
function relevantTimeToString(time) {
    const units = [
        { count: Math.floor(time / secondsPerYear), text: yearsToString },
        { count: Math.floor(time / secondsPerMonth), text: monthsToString },
        { count: Math.floor(time / secondsPerWeek), text: weeksToString },
        { count: Math.floor(time / secondsPerDay), text: daysToString },
        { count: Math.floor(time / secondsPerHour), text: hoursToString },
        { count: Math.floor(time / secondsPerMinute), text: minutesToString },
        { count: time % secondsPerMinute, text: secondsToString },
    ]
    for (const unit of units) {
        if (unit.count !== 0)
            return unit.text(unit.count)
    }
    return ""
}

function expiryToString(time) {
    if (time === expiryNever)
        return qsTrId("label_never")
    return relevantTimeToString(time)
}
