#pragma once

// Ids of the local history records (devices, parameter sets, recordings, auto-learn data).
// An id becomes part of a file name ("rec_" + id + ".json"), and ids arrive from the
// interface and from files that anyone could have edited, so every path is built only from
// an id of the one form the program itself creates: a UUID without braces, 36 characters,
// hexadecimal digits in the groups 8-4-4-4-12 joined by hyphens. Nothing else (no "/", "..",
// blanks, NUL bytes) can then reach a path.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace HistoryId {

// True for the 8-4-4-4-12 form of hexadecimal digits (either case) and nothing else.
bool isValid(std::string_view id);
bool isValid(const QString& id);

// A new random id in that form (lower-case), as the program names new records.
QString create();

// The name of a history file alone does not say whose record it holds: a copied or edited file
// can carry another record's id. Its JSON object's "ID" does. These checks guard every save
// and every removal of a history file.

// The "ID" text stored in the JSON file at `path`; no value when the file cannot be read, is
// no JSON object or has no text "ID".
std::optional<std::string> storedIn(const QString& path);
// Whether a save of the record `id` may replace the file at `path`: not when the file holds
// the record of another id. `caller` prefixes the log line of a refusal.
bool mayReplace(const QString& path, std::string_view id, const char* caller);
// Whether a removal of the record `id` may delete the file at `path`: only when the file holds
// that id. `caller` prefixes the log line of a refusal.
bool mayDelete(const QString& path, std::string_view id, const char* caller);

} // namespace HistoryId
