import QtQuick
import QtTest
import "qrc:/scripts/translation.js" as Translation
import "../support"

// The display text script in English and German: code mappings at their ends and beyond,
// plural forms, durations and expiry times.
Item {
    id: root

    KivoTestCase {
        name: "DisplayTexts"

        function cleanup() {
            resetLookAndLanguage()
        }

        // Each row: the function, its arguments, the English and the German text.
        function rows() {
            const day = 86400
            return [
                { tag: "stateOnOff true", fn: "stateOnOff", args: [true], en: "On", de: "Ein" },
                { tag: "stateOnOff 1", fn: "stateOnOff", args: [1], en: "On", de: "Ein" },
                { tag: "stateOnOff false", fn: "stateOnOff", args: [false], en: "Off", de: "Aus" },
                { tag: "stateOnOff 0", fn: "stateOnOff", args: [0], en: "Off", de: "Aus" },
                { tag: "stateOnOff empty", fn: "stateOnOff", args: [""], en: "Off", de: "Aus" },

                { tag: "password -1", fn: "translatePasswordSetStatus", args: [-1], en: "", de: "" },
                { tag: "password 0", fn: "translatePasswordSetStatus", args: [0],
                  en: "Your password has not been changed.", de: "Ihr Passwort wurde nicht geändert." },
                { tag: "password 1", fn: "translatePasswordSetStatus", args: [1],
                  en: "Your password has been changed.", de: "Ihr Passwort wurde geändert." },
                { tag: "password 2", fn: "translatePasswordSetStatus", args: [2],
                  en: "Your password does not obey the rules. Choose a different one.",
                  de: "Ihr Passwort entspricht nicht den Regeln. Wählen Sie ein anderes." },
                { tag: "password 3", fn: "translatePasswordSetStatus", args: [3],
                  en: "This password has been used before. Choose a different one.",
                  de: "Dieses Passwort wurde schon einmal verwendet. Wählen Sie ein anderes." },
                { tag: "password 4", fn: "translatePasswordSetStatus", args: [4], en: "", de: "" },

                { tag: "interface -1", fn: "interfaceName", args: [-1], en: "Invalid interface", de: "Invalid interface" },
                { tag: "interface 0", fn: "interfaceName", args: [0], en: "Bluetooth", de: "Bluetooth" },
                { tag: "interface 1", fn: "interfaceName", args: [1], en: "USB", de: "USB" },
                { tag: "interface 2", fn: "interfaceName", args: [2], en: "Modbus RTU", de: "Modbus RTU" },
                { tag: "interface 3", fn: "interfaceName", args: [3], en: "Modbus TCP", de: "Modbus TCP" },
                { tag: "interface 4", fn: "interfaceName", args: [4], en: "Invalid interface", de: "Invalid interface" },

                { tag: "range -1", fn: "rangeName", args: [-1], en: "?", de: "?" },
                { tag: "range 0", fn: "rangeName", args: [0], en: "A", de: "A" },
                { tag: "range 1", fn: "rangeName", args: [1], en: "B", de: "B" },
                { tag: "range 2", fn: "rangeName", args: [2], en: "C", de: "C" },
                { tag: "range 3", fn: "rangeName", args: [3], en: "D", de: "D" },
                { tag: "range 4", fn: "rangeName", args: [4], en: "?", de: "?" },

                { tag: "count -1", fn: "countToString", args: [-1], en: "", de: "" },
                { tag: "count 0", fn: "countToString", args: [0], en: "Never", de: "Nie" },
                { tag: "count 1", fn: "countToString", args: [1], en: "Just once", de: "Nur einmal" },
                { tag: "count 2", fn: "countToString", args: [2], en: "Two times", de: "Zweimal" },
                { tag: "count 3", fn: "countToString", args: [3], en: "Three times", de: "Dreimal" },
                { tag: "count 4", fn: "countToString", args: [4], en: "", de: "" },

                { tag: "hours 82200/3600", fn: "hoursToString", args: [82200 / 3600], en: "22 hours", de: "22 Stunden" },
                { tag: "days 1.9", fn: "daysToString", args: [1.9], en: "1 day", de: "1 Tag" },

                { tag: "time 0", fn: "timeToString", args: [0], en: "0 seconds", de: "0 Sekunden" },
                { tag: "time 60", fn: "timeToString", args: [60], en: "1 minute", de: "1 Minute" },
                { tag: "time 90", fn: "timeToString", args: [90], en: "1 minute 30 seconds", de: "1 Minute 30 Sekunden" },
                { tag: "time 3600", fn: "timeToString", args: [3600], en: "1 hour", de: "1 Stunde" },
                { tag: "time 86400", fn: "timeToString", args: [day], en: "1 day", de: "1 Tag" },
                { tag: "time 1d 2h 3m 4s", fn: "timeToString", args: [day + 2 * 3600 + 3 * 60 + 4],
                  en: "1 day 2 hours 3 minutes 4 seconds", de: "1 Tag 2 Stunden 3 Minuten 4 Sekunden" },
                { tag: "time 2d 1s", fn: "timeToString", args: [2 * day + 1], en: "2 days 1 second", de: "2 Tage 1 Sekunde" },
                { tag: "time 400 days", fn: "timeToString", args: [400 * day], en: "400 days", de: "400 Tage" },

                { tag: "relevant 0", fn: "relevantTimeToString", args: [0], en: "", de: "" },
                { tag: "relevant 59", fn: "relevantTimeToString", args: [59], en: "59 seconds", de: "59 Sekunden" },
                { tag: "relevant 90", fn: "relevantTimeToString", args: [90], en: "1 minute", de: "1 Minute" },
                { tag: "relevant 30 days - 1 s", fn: "relevantTimeToString", args: [30 * day - 1], en: "4 weeks", de: "4 Wochen" },
                { tag: "relevant 2592000", fn: "relevantTimeToString", args: [2592000], en: "1 month", de: "1 Monat" },
                { tag: "relevant 365 days - 1 s", fn: "relevantTimeToString", args: [365 * day - 1], en: "12 months", de: "12 Monate" },
                { tag: "relevant 31536000", fn: "relevantTimeToString", args: [31536000], en: "1 year", de: "1 Jahr" },

                { tag: "expiry 0", fn: "expiryToString", args: [0], en: "", de: "" },
                { tag: "expiry never", fn: "expiryToString", args: [4294967295], en: "Never", de: "Nie" },
                { tag: "expiry one less", fn: "expiryToString", args: [4294967294], en: "136 years", de: "136 Jahre" },
                // The marker is compared strictly: its text is a duration like any other.
                { tag: "expiry never as text", fn: "expiryToString", args: ["4294967295"], en: "136 years", de: "136 Jahre" },
                { tag: "expiry 3 days", fn: "expiryToString", args: [3 * day + 5], en: "3 days", de: "3 Tage" },
            ]
        }

        // Singular at exactly 1, plural at 0 and 2, for every unit, long and short.
        function pluralRows() {
            const units = [
                { fn: "yearsToString", en: ["year", "years"], de: ["Jahr", "Jahre"], shortEn: "y", shortDe: "J" },
                { fn: "monthsToString", en: ["month", "months"], de: ["Monat", "Monate"], shortEn: "M", shortDe: "M" },
                { fn: "weeksToString", en: ["week", "weeks"], de: ["Woche", "Wochen"], shortEn: "w", shortDe: "W" },
                { fn: "daysToString", en: ["day", "days"], de: ["Tag", "Tage"], shortEn: "d", shortDe: "T" },
                { fn: "hoursToString", en: ["hour", "hours"], de: ["Stunde", "Stunden"], shortEn: "h", shortDe: "S" },
                { fn: "minutesToString", en: ["minute", "minutes"], de: ["Minute", "Minuten"], shortEn: "m", shortDe: "m" },
                { fn: "secondsToString", en: ["second", "seconds"], de: ["Sekunde", "Sekunden"], shortEn: "s", shortDe: "s" },
            ]
            const result = []
            for (const unit of units) {
                for (const n of [0, 1, 2]) {
                    const form = n === 1 ? 0 : 1
                    result.push({ tag: unit.fn + " " + n, fn: unit.fn, args: [n],
                                  en: n + " " + unit.en[form], de: n + " " + unit.de[form] })
                    result.push({ tag: unit.fn + " " + n + " short", fn: unit.fn, args: [n, true],
                                  en: n + unit.shortEn, de: n + unit.shortDe })
                }
                result.push({ tag: unit.fn + " 1 long by flag", fn: unit.fn, args: [1, false],
                              en: "1 " + unit.en[0], de: "1 " + unit.de[0] })
            }
            return result
        }

        function test_texts_data() {
            return rows().concat(pluralRows())
        }

        function test_texts(data) {
            const fn = Translation[data.fn]
            compare(fn.apply(null, data.args), data.en, "English")
            Translator.loadTranslation("de_DE")
            compare(fn.apply(null, data.args), data.de, "German")
        }
    }
}
