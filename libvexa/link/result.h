#pragma once

#include <any>
#include <cstdint>

// Outcome of nearly every library call, passed by value. code is 0 on success and 1 on
// failure; no other value is produced. noRetry marks a failure that repeating the same
// operation will not cure. value carries an optional payload that an operation documents.
struct Result {
    int32_t code = 0;
    bool noRetry = false;
    std::any value;

    static Result success(std::any payload = {}) { return Result{0, false, std::move(payload)}; }
    static Result failure(std::any payload = {}) { return Result{1, false, std::move(payload)}; }

    bool ok() const { return code == 0; }
};
