#pragma once

// The composition rules for new passwords. check runs on every edit of a password field, so
// it allocates nothing for passwords of ordinary length.
//
// The password is judged as the UTF-8 bytes that go to the device. Bytes that are not
// well-formed UTF-8 are reported (InvalidUtf8) and nothing else is judged: the caller refuses
// such a password instead of cutting or re-encoding it.

#include <cstdint>
#include <string_view>

class PasswordRules {
public:
    // Result bits; a password passes when none is set.
    enum Flag : uint32_t {
        ConfirmationDiffers = 1, // password and confirmation are not byte for byte equal
        TooShort = 2,            // fewer code points than minLength
        TooLong = 4,             // more code points than maxLength
        NoNumber = 8,            // no code point of category Nd, Nl or No
        OnlyNumbers = 16,        // every code point is a number
        ContainsSequence = 32,   // a run of maxSequence code points: equal, ascending or descending by one
        InvalidUtf8 = 64,        // the password is not well-formed UTF-8 (no other bit is then set)
    };

    // Lengths count code points. A run of maxSequence or more is refused; maxSequence 0 or 1
    // refuses every non-empty password.
    PasswordRules(uint32_t minLength, uint32_t maxLength, uint32_t maxSequence);

    // Evaluates and keeps the flags in lastResult; true when they are 0.
    bool check(std::string_view text, std::string_view confirmation);
    // The flags of the password and its confirmation (both UTF-8). An empty password gives
    // TooShort | NoNumber | OnlyNumbers whatever the limits and the confirmation.
    uint32_t evaluate(std::string_view text, std::string_view confirmation) const;

    uint32_t minLength() const { return m_minLength; }
    uint32_t maxLength() const { return m_maxLength; }
    uint32_t maxSequence() const { return m_maxSequence; }
    // Flags of the most recent check; 0 after construction.
    uint32_t lastResult() const { return m_lastResult; }

    // Checks the character table and the rules on known cases; true when all hold.
    static bool selfTest();

private:
    uint32_t m_minLength;
    uint32_t m_maxLength;
    uint32_t m_maxSequence;
    uint32_t m_lastResult = 0;
};
