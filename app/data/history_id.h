#pragma once

// Ids of the local history records (devices, parameter sets, recordings, auto-learn data).
// An id becomes part of a file name ("rec_" + id + ".json"), and ids arrive from the
// interface and from files that anyone could have edited, so every path is built only from
// an id of the one form the program itself creates: a UUID without braces, 36 characters,
// hexadecimal digits in the groups 8-4-4-4-12 joined by hyphens. Nothing else (no "/", "..",
// blanks, NUL bytes) can then reach a path.

#include <QString>

#include <string_view>

namespace HistoryId {

// True for the 8-4-4-4-12 form of hexadecimal digits (either case) and nothing else.
bool isValid(std::string_view id);
bool isValid(const QString& id);

// A new random id in that form (lower-case), as the program names new records.
QString create();

} // namespace HistoryId
