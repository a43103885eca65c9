// A worker asks, the test thread (standing in for the handler) answers: the question crosses
// threads as a queued signal carrying a PromiseRef, as the login questions do.

#include "shell/framework/base_handler.h"
#include "shell/framework/base_worker.h"
#include "shell/framework/promise_ref.h"
#include "shell/framework/worker_thread.h"

#include "app/shell/queued_wait.h"
#include "support/qt_print.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

using namespace std::chrono_literals;

namespace {

using QueuedWait::kWaitMs;
using QueuedWait::waitUntil;

// Asks for a number and reports the answer, or the failure text, when its wait ends.
class AskingWorker : public BaseWorker {
    Q_OBJECT

public:
    void ask(std::optional<std::chrono::milliseconds> limit)
    {
        // The zero-delay single shot runs the asking in the thread the worker lives in, so the
        // test thread returns at once and stays free to answer while the wait blocks.
        QTimer::singleShot(0, this, [this, limit] {
            // The question lives on this lambda's stack, so it is gone once the wait ends and the
            // lambda returns; that is why the handler's held copy reads as closed afterwards.
            Question<int> question;
            // The handle goes out before the wait starts; the handler receives it through the
            // queued signal while this thread is already blocked in wait.
            emit slotRequested(question.ref());
            try {
                // wait returns the value or throws runtime_error; a time-out and a cancel arrive
                // as the texts the cases expect, "Time out" and "User Canceled".
                emit answered(question.wait(limit));
            } catch (const std::runtime_error& e) {
                emit failed(QString::fromUtf8(e.what()));
            }
        });
    }

signals:
    void slotRequested(PromiseRef<int> question);
    void answered(int value);
    void failed(QString reason);

public slots:
    void shutdown() override { emit hasShutdown(); }
};

// The handler's side: holds the latest question and answers it on request.
class AnsweringHandler : public BaseHandler {
public:
    explicit AnsweringHandler(AskingWorker* worker)
    {
        addWorker(worker);
        // Each new question overwrites held, so only the latest handle is kept, and onQuestion,
        // when set, replies to it at once in the handler's thread.
        connect(worker, &AskingWorker::slotRequested, this, [this](PromiseRef<int> q) {
            held = q;
            ++questions;
            if (onQuestion)
                onQuestion(*held);
        });
        connect(worker, &AskingWorker::answered, this, [this](int v) { answer = v; });
        connect(worker, &AskingWorker::failed, this, [this](const QString& r) { failure = r; });
    }

    // True once either outcome has arrived; the tests wait on this rather than on held, which is
    // set before the wait ends.
    bool ended() const { return answer.has_value() || failure.has_value(); }

    std::optional<PromiseRef<int>> held;
    std::function<void(const PromiseRef<int>&)> onQuestion;
    int questions = 0;
    std::optional<int> answer;
    std::optional<QString> failure;
};

class PromiseRefTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once before any fixture of the suite is built, so PromiseRef<int> can travel in
        // queued signals before the first worker asks.
        registerPromiseRefMetaTypes();
        WorkerThread::create();
    }

    // Declared before handler so that it exists when handler is built from it.
    AskingWorker* worker = new AskingWorker;
    AnsweringHandler handler{worker};
};

struct QuestionCase {
    const char* name;
    std::function<void(const PromiseRef<int>&)> reply; // what the user does; nothing: no reply
    std::optional<std::chrono::milliseconds> limit;
    std::optional<int> expectedAnswer;
    // nullptr when the case expects an answer and no failure.
    const char* expectedFailure;
};

// Lets GoogleTest print a failing parameter by its name.
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class PromiseRefOutcomeTest : public PromiseRefTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(PromiseRefOutcomeTest, TheAskerGetsTheFirstOutcome)
{
    const QuestionCase& c = GetParam();
    // Set before asking, because the reply runs as soon as the question arrives.
    handler.onQuestion = c.reply;

    worker->ask(c.limit);
    ASSERT_TRUE(waitUntil([&] { return handler.ended(); }));

    EXPECT_EQ(handler.questions, 1);
    EXPECT_EQ(handler.answer, c.expectedAnswer);
    if (c.expectedFailure)
        EXPECT_EQ(handler.failure, QString::fromUtf8(c.expectedFailure));
    else
        EXPECT_FALSE(handler.failure.has_value());
    ASSERT_TRUE(handler.held.has_value());
    // Even an answered handle is closed once the wait is over.
    EXPECT_FALSE(handler.held->isOpen()) << "the wait is over";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PromiseRefOutcomeTest,
    ::testing::Values(
        QuestionCase{"answered", [](const PromiseRef<int>& q) { EXPECT_TRUE(q.setValue(4)); }, 60000ms, 4, nullptr},
        QuestionCase{"answeredWithoutLimit", [](const PromiseRef<int>& q) { EXPECT_TRUE(q.setValue(0)); }, std::nullopt, 0, nullptr},
        QuestionCase{"cancelled", [](const PromiseRef<int>& q) { EXPECT_TRUE(q.cancel()); }, 60000ms, std::nullopt, "User Canceled"},
        QuestionCase{"timedOut", nullptr, 20ms, std::nullopt, "Time out"},
        QuestionCase{"secondClickIgnored",
                     [](const PromiseRef<int>& q) {
                         // The first answer takes; every later answer or cancel returns false and
                         // leaves the asker's value at 2.
                         EXPECT_TRUE(q.setValue(2));
                         EXPECT_FALSE(q.setValue(5));
                         EXPECT_FALSE(q.cancel());
                     },
                     60000ms, 2, nullptr},
        QuestionCase{"cancelThenAnswer",
                     [](const PromiseRef<int>& q) {
                         // The cancel takes, so the answer after it returns false and the asker
                         // sees "User Canceled".
                         EXPECT_TRUE(q.cancel());
                         EXPECT_FALSE(q.setValue(5));
                     },
                     60000ms, std::nullopt, "User Canceled"}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

// The asker has timed out and left; the dialog is still open and the user answers then. The
// answer must go nowhere, neither into a dead promise nor as an exception in this thread.
TEST_F(PromiseRefTest, AnAnswerAfterTheTimeOutIsIgnored)
{
    // A 10 ms limit and no reply set, so the wait ends by time-out and the held handle outlives
    // its question.
    worker->ask(10ms);
    ASSERT_TRUE(waitUntil([&] { return handler.ended(); }));
    ASSERT_EQ(handler.failure, QStringLiteral("Time out"));
    ASSERT_TRUE(handler.held.has_value());

    EXPECT_FALSE(handler.held->isOpen());
    EXPECT_FALSE(handler.held->setValue(3));
    EXPECT_FALSE(handler.held->cancel());
}

TEST_F(PromiseRefTest, ANewQuestionReplacesTheHeldOneAndOnlyItCounts)
{
    worker->ask(10ms);
    ASSERT_TRUE(waitUntil([&] { return handler.ended(); }));
    // Kept to show that the first handle stays dead once a new question is held.
    const PromiseRef<int> stale = *handler.held;
    // Clears the first round's failure so only the second round's outcome remains.
    handler.failure.reset();

    worker->ask(60000ms);
    ASSERT_TRUE(waitUntil([&] { return handler.questions == 2; }));
    // The stale handle belongs to the ended first question, so its 9 goes nowhere; only the second
    // handle's 6 reaches the asker.
    EXPECT_FALSE(stale.setValue(9));
    EXPECT_TRUE(handler.held->setValue(6));
    ASSERT_TRUE(waitUntil([&] { return handler.answer.has_value(); }));
    EXPECT_EQ(handler.answer, 6);
}

TEST(PromiseRefValueTest, AnEmptyHandleDoesNothing)
{
    // A default-constructed handle belongs to no question: it is null, and every call is a no-op
    // returning false.
    const PromiseRef<std::string> none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(none.setValue("x"));
    EXPECT_FALSE(none.cancel());
}

TEST(PromiseRefValueTest, AnswerReturnsNothingForAnyFailure)
{
    std::optional<bool> timedOut;
    {
        Question<bool> question;
        // The question ends with its scope; with no reply, the 1 ms limit yields nullopt instead
        // of the throw wait would give.
        timedOut = question.answer(1ms);
    }
    EXPECT_FALSE(timedOut.has_value());

    Question<std::string> failing;
    // A failure set through fail also yields nullopt from answer.
    failing.ref().fail(std::make_exception_ptr(std::runtime_error("")));
    EXPECT_FALSE(failing.answer(std::nullopt).has_value());

    Question<size_t> answered;
    answered.ref().setValue(3);
    EXPECT_EQ(answered.answer(std::nullopt), std::optional<size_t>(3));
}

TEST(PromiseRefValueTest, TheFiveQuestionKindsAreRegisteredByName)
{
    // Registers here as well, so the check does not depend on the fixture's suite setup having run
    // first.
    registerPromiseRefMetaTypes();
    for (const char* name : {"PromiseRef<Vexa::Authenticator::AccountId>", "PromiseRef<std::string>", "PromiseRef<bool>",
                             "PromiseRef<int>", "PromiseRef<size_t>"})
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
}

} // namespace

#include "promise_ref_test.moc"
