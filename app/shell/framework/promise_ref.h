#pragma once

// A question from a worker to the user, and the handle through which the GUI thread answers.
//
// Worker thread (the asking code):
//   Question<int> question;
//   emit slotRequested(question.ref(), ...);          // queued to the handler
//   std::optional<int> slot = question.answer(60s);     // nullopt: cancelled or timed out
//
// GUI thread (the handler holding the question):
//   m_slotQuestion = ref;          // replaces an older question of the same kind
//   m_slotQuestion->setValue(3);   // or cancel()
//
// Both sides share the question's state, so a handle stays safe to use after the asker has
// stopped waiting: only the first outcome counts, and an answer that comes after the time-out,
// after the asker has gone, or a second time is ignored (setValue then returns false).

#include "link/authenticator.h"

#include <QMetaType>

#include <chrono>
#include <cstddef>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace PromiseDetail {

// The outcome slot of one question: a promise that takes exactly one outcome, behind a lock.
template <typename T>
class SharedQuestion {
public:
    std::future<T> future() { return m_promise.get_future(); }

    bool setValue(T value)
    {
        std::lock_guard lock(m_mutex);
        if (m_settled)
            return false;
        m_settled = true;
        m_promise.set_value(std::move(value));
        return true;
    }

    bool fail(std::exception_ptr failure)
    {
        std::lock_guard lock(m_mutex);
        if (m_settled)
            return false;
        m_settled = true;
        m_promise.set_exception(std::move(failure));
        return true;
    }

    // The asker no longer waits: later outcomes are ignored.
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_settled = true;
    }

    bool isOpen() const
    {
        std::lock_guard lock(m_mutex);
        return !m_settled;
    }

private:
    mutable std::mutex m_mutex;
    bool m_settled = false;
    std::promise<T> m_promise;
};

} // namespace PromiseDetail

inline const char* const kUserCanceled = "User Canceled";
inline const char* const kTimeOut = "Time out";

template <typename T>
class Question;

// The GUI thread's handle on a question: copyable, passed by value in queued signals.
template <typename T>
class PromiseRef {
public:
    PromiseRef() = default;

    // Fulfils the question; false when it already has an outcome or nobody waits any more.
    bool setValue(T value) const { return m_state && m_state->setValue(std::move(value)); }
    // Fails the question with "User Canceled".
    bool cancel() const { return fail(std::make_exception_ptr(std::runtime_error(kUserCanceled))); }
    // Fails the question with a failure of the caller's choice.
    bool fail(std::exception_ptr failure) const { return m_state && m_state->fail(std::move(failure)); }
    // An outcome given now would still reach the asker.
    bool isOpen() const { return m_state && m_state->isOpen(); }
    bool isNull() const { return !m_state; }

private:
    friend class Question<T>;
    explicit PromiseRef(std::shared_ptr<PromiseDetail::SharedQuestion<T>> state)
        : m_state(std::move(state))
    {
    }

    std::shared_ptr<PromiseDetail::SharedQuestion<T>> m_state;
};

// The asking side of one question; lives on the asking worker's stack while it waits.
template <typename T>
class Question {
public:
    Question()
        : m_state(std::make_shared<PromiseDetail::SharedQuestion<T>>())
        , m_future(m_state->future())
    {
    }
    ~Question() { m_state->close(); }
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

    PromiseRef<T> ref() const { return PromiseRef<T>(m_state); }

    // Waits for the outcome, at most limit (without limit when none is given). Returns the
    // answer; throws the failure ("User Canceled", or "Time out" when the limit passes).
    T wait(std::optional<std::chrono::milliseconds> limit)
    {
        if (limit && m_future.wait_for(*limit) != std::future_status::ready)
            m_state->fail(std::make_exception_ptr(std::runtime_error(kTimeOut))); // loses to an answer that just came
        T value = m_future.get();
        return value;
    }

    // Waits like wait; any failure is no answer.
    std::optional<T> answer(std::optional<std::chrono::milliseconds> limit)
    {
        try {
            return wait(limit);
        } catch (...) {
            return std::nullopt;
        }
    }

private:
    std::shared_ptr<PromiseDetail::SharedQuestion<T>> m_state;
    std::future<T> m_future;
};

Q_DECLARE_METATYPE(PromiseRef<Vexa::Authenticator::AccountId>)
Q_DECLARE_METATYPE(PromiseRef<std::string>)
Q_DECLARE_METATYPE(PromiseRef<bool>)
Q_DECLARE_METATYPE(PromiseRef<int>)
Q_DECLARE_METATYPE(PromiseRef<size_t>)

// Registers the five question handles under their names, for queued signals.
void registerPromiseRefMetaTypes();
