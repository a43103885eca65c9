// The hub's user session: the login questions of the hub's connection worker and the answers
// to them, with their effect on the user fields; password checks; login, logout and
// administrator-setup results; the inserted token.

#include "session/hub/login_manager.h"
#include "session/hub/user_session.h"

#include "shell/framework/promise_ref.h"
#include "shell/text/password_rules.h"

#include "../connection/fake_token_backend.h"
#include "support/token_identity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace UserSessionTest {

using AccountId = Vexa::Authenticator::AccountId;
using Prompt = LoginQuestions::AccountPrompt;

// Link codes as startOn and the static link checks take them; anonymousSystemAccount maps them to
// 6, 5, 4 and 4, and any other code to 255.
constexpr int kBle = 0;
constexpr int kUsb = 1;
constexpr int kRtu = 2;
constexpr int kTcp = 3;

// AccountId holds either a user name or a system account type, and the rows expect "name:jane" for
// the first and "account:5" for the second.
std::string describe(const AccountId& account)
{
    if (const auto* name = std::get_if<std::string>(&account))
        return "name:" + *name;
    return "account:" + std::to_string(static_cast<int>(std::get<Vexa::Authenticator::AccountType>(account)));
}
// One overload per answer type of the four questions, so outcome can format any of them.
std::string describe(const std::string& text) { return "text:" + text; }
std::string describe(bool value) { return value ? "true" : "false"; }
std::string describe(int value) { return "int:" + std::to_string(value); }

// The outcome of a question as the waiting worker sees it: the answer, "failed:<text>", or
// "open" when nothing has been given yet (asking closes the question).
template <typename T>
std::string outcome(Question<T>& question)
{
    // Checked first because reading the question ends it, and an unanswered one must show as
    // "open".
    if (question.ref().isOpen())
        return "open";
    try {
        // A zero wait returns the given answer or throws; an empty failure text yields plain
        // "failed:", which the rows use for a question failed without a user cancel.
        return describe(question.wait(std::chrono::milliseconds(0)));
    } catch (const std::runtime_error& failure) {
        return std::string("failed:") + failure.what();
    }
}

// What a password question asked now gets.
std::string nextPassword(UserSession& session)
{
    Question<std::string> password;
    session.onPasswordRequested(password.ref());
    return outcome(password);
}

// The three user fields the account answers change; equality and the printer let gtest compare and
// show them as one value.
struct Fields {
    bool isUserAccount;
    int systemAccount;
    QString name;
    bool operator==(const Fields&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Fields& f)
{
    return out << "{" << f.isUserAccount << ", " << f.systemAccount << ", \"" << f.name.toStdString() << "\"}";
}
Fields fieldsOf(const UserSession& session)
{
    return {session.userIsUserAccount(), session.userSystemAccount(), session.userName()};
}

TEST(UserSession, DefaultsAndAnonymousAccountByLink)
{
    // Before any startOn the system account is already 5, the same as the anonymous USB account.
    UserSession session;
    EXPECT_EQ(fieldsOf(session), (Fields{false, 5, QString()}));
    EXPECT_EQ(session.userRoles(), 0u);
    EXPECT_EQ(session.userMinPasswordLength(), 10);
    EXPECT_EQ(session.userPasswordError(), 0);
    EXPECT_EQ(session.userPasswordSetStatus(), 0);
    EXPECT_FALSE(session.reloginUserName());
    EXPECT_FALSE(session.hasStoredPassword());

    const struct {
        int type;
        int account;
    } links[] = {{kBle, 6}, {kUsb, 5}, {kRtu, 4}, {kTcp, 4}, {4, 255}, {-1, 255}};
    for (const auto& link : links) {
        EXPECT_EQ(UserSession::anonymousSystemAccount(link.type), link.account) << link.type;
        UserSession started;
        // An answer with no open question is ignored, so startOn alone decides the fields.
        started.setUserNameAndPassword(QStringLiteral("x"), QStringLiteral("y")); // no question: nothing
        started.startOn(link.type, false);
        EXPECT_EQ(fieldsOf(started), (Fields{false, link.account, QString()})) << link.type;
    }
}

TEST(UserSession, ProfileFields)
{
    UserSession session;
    // The second argument carries the password and token flags: 3 gives both, 2 only the token, as
    // the two calls show; 0x46 is 2 | 4 | 64.
    session.setProfile(0x46, 3, 1234, 12);
    EXPECT_EQ(session.userRoles(), 0x46u);
    EXPECT_TRUE(session.userHasPassword());
    EXPECT_TRUE(session.userHasToken());
    EXPECT_EQ(session.userPasswordExpiry(), 1234u);
    EXPECT_EQ(session.userMinPasswordLength(), 12);
    session.setProfile(0, 2, 0, 10);
    EXPECT_FALSE(session.userHasPassword());
    EXPECT_TRUE(session.userHasToken());
    // The password-set status is kept as given.
    session.setPasswordSetStatus(3);
    EXPECT_EQ(session.userPasswordSetStatus(), 3);
}

// Whom the account question goes to, and what it means for a question nobody can answer.
TEST(UserSession, AccountQuestionPrompt)
{
    // certified is startOn's second argument: a certified session asks for name and password even
    // when a re-login name is set, an uncertified one asks only the password for that name, and
    // with neither the question fails at once.
    const struct {
        const char* name;
        bool certified;
        std::optional<QString> relogin;
        Prompt prompt;
        std::string outcome;
    } rows[] = {
        {"certified: name and password", true, std::nullopt, Prompt::AccountAndPassword, "open"},
        {"certified wins over a re-login name", true, QStringLiteral("Technician"), Prompt::AccountAndPassword, "open"},
        {"re-login name: password only", false, QStringLiteral("Technician"), Prompt::PasswordOnly, "open"},
        {"nobody to ask: fails at once", false, std::nullopt, Prompt::Nobody, "failed:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UserSession session;
        session.startOn(kUsb, row.certified);
        session.setReloginUserName(row.relogin);
        Question<AccountId> account;
        // The prompt says whom to ask; with Nobody the question is already closed, with an empty
        // failure text.
        EXPECT_EQ(session.onAccountIdRequested(account.ref()), row.prompt);
        EXPECT_EQ(outcome(account), row.outcome);
    }
}

// The answers to the account question: the account given, the user fields afterwards and the
// password the next password question gets.
TEST(UserSession, AnswersToTheAccountQuestion)
{
    // The BLE anonymous account with the name nameAccount sets; rows compare against it to show
    // which answers leave the fields alone.
    const Fields before{false, 6, QStringLiteral("Technician")};
    const struct {
        const char* name;
        std::optional<QString> relogin;
        std::function<void(UserSession&)> answer;
        std::string account;
        Fields after;
        std::string password;
    } rows[] = {
        {"name and password", std::nullopt,
         [](UserSession& s) { s.setUserNameAndPassword(QStringLiteral("jane"), QStringLiteral("pw-1")); },
         "name:jane", {true, 255, QStringLiteral("jane")}, "text:pw-1"},
        {"name only forgets a stored password", std::nullopt,
         [](UserSession& s) { s.setUserName(QStringLiteral("jane")); }, "name:jane",
         {true, 255, QStringLiteral("jane")}, "failed:"},
        {"password for the re-login name", QStringLiteral("Safety Expert"),
         [](UserSession& s) { s.setPassword(QStringLiteral("pw-2")); }, "name:Safety Expert",
         {true, 255, QStringLiteral("Safety Expert")}, "text:pw-2"},
        {"password without a re-login name: cancelled, password kept", std::nullopt,
         [](UserSession& s) { s.setPassword(QStringLiteral("pw-3")); }, "failed:User Canceled", before, "text:pw-3"},
        {"system account 1 leaves the fields", std::nullopt, [](UserSession& s) { s.setSystemAccount(1); },
         "account:1", before, "text:old-pw"},
        {"system account 2 is recovery by TOTP", std::nullopt, [](UserSession& s) { s.setSystemAccount(2); },
         "account:2", {false, 0, QStringLiteral("Technician")}, "text:old-pw"},
        {"system account 5 is recovery by PUK", std::nullopt, [](UserSession& s) { s.setSystemAccount(5); },
         "account:5", {false, 3, QStringLiteral("Technician")}, "text:old-pw"},
        {"system account 6 leaves the fields", std::nullopt, [](UserSession& s) { s.setSystemAccount(6); },
         "account:6", before, "text:old-pw"},
        {"no account", std::nullopt, [](UserSession& s) { s.setNoUserNameAndPassword(); },
         "failed:User Canceled", before, "text:old-pw"},
    };
    // In the table, a name answer makes the session a user account with system account 255, system
    // accounts 1 and 6 leave the fields, 2 and 5 set the system account to 0 and 3, and a password
    // alone without a re-login name counts as a cancel.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UserSession session;
        session.startOn(kBle, true);
        session.nameAccount(QStringLiteral("Technician"));
        // A password left from an earlier answer: a new password replaces it, a name alone
        // forgets it, other answers leave it.
        {
            // This inner question is answered with "old-pw", then the session is restarted and
            // renamed, so each row starts from the same fields with that password still stored.
            Question<AccountId> earlier;
            session.onAccountIdRequested(earlier.ref());
            session.setUserNameAndPassword(QStringLiteral("old"), QStringLiteral("old-pw"));
            session.startOn(kBle, true);
            session.nameAccount(QStringLiteral("Technician"));
        }
        // Set after the restart, so the answer below reads it.
        session.setReloginUserName(row.relogin);
        Question<AccountId> account;
        session.onAccountIdRequested(account.ref());
        row.answer(session);
        EXPECT_EQ(outcome(account), row.account);
        EXPECT_EQ(fieldsOf(session), row.after);
        // Asked after the answer, so it shows the stored password the answer left: the row's new
        // one, the earlier "old-pw", or none.
        EXPECT_EQ(nextPassword(session), row.password);
    }
}

// Only the first answer to a question counts; answers without a question do nothing.
TEST(UserSession, EachQuestionTakesOneAnswer)
{
    UserSession session;
    session.startOn(kUsb, true);

    // Without any question nothing happens.
    session.setUserNameAndPassword(QStringLiteral("ghost"), QStringLiteral("ghost-pw"));
    // Each of these answers a question type with none open, so none of them changes the fields or
    // stores a password.
    session.setPassword(QStringLiteral("ghost-pw"));
    session.setSystemAccount(3);
    session.setPinCode(QStringLiteral("1"));
    session.tokenIsInserted();
    session.selectTokenSlot(1);
    EXPECT_EQ(fieldsOf(session), (Fields{false, 5, QString()}));
    EXPECT_FALSE(session.hasStoredPassword());

    Question<AccountId> account;
    session.onAccountIdRequested(account.ref());
    // Only the first of these four answers reaches the question; the later name, system account
    // and cancel are dropped, and the stored password stays "first-pw".
    session.setUserNameAndPassword(QStringLiteral("first"), QStringLiteral("first-pw"));
    session.setUserNameAndPassword(QStringLiteral("second"), QStringLiteral("second-pw"));
    session.setSystemAccount(3);
    session.setNoUserNameAndPassword();
    EXPECT_EQ(outcome(account), "name:first");
    EXPECT_EQ(fieldsOf(session), (Fields{true, 255, QStringLiteral("first")}));
    EXPECT_EQ(nextPassword(session), "text:first-pw");

    // Rows share the session above, so each must leave no question open for the next; each opens
    // its own question and reads it before returning.
    const struct {
        const char* name;
        std::function<std::string(UserSession&)> run;
        std::string expected;
    } rows[] = {
        {"PIN, as typed",
         [](UserSession& s) {
             Question<std::string> q;
             s.onPinCodeRequested(q.ref());
             s.setPinCode(QStringLiteral("0042"));
             s.setPinCode(QStringLiteral("9999"));
             s.setNoPinCode();
             return outcome(q);
         },
         "text:0042"},
        {"PIN declined",
         [](UserSession& s) {
             Question<std::string> q;
             s.onPinCodeRequested(q.ref());
             s.setNoPinCode();
             s.setPinCode(QStringLiteral("0042"));
             return outcome(q);
         },
         "failed:User Canceled"},
        {"token inserted twice",
         [](UserSession& s) {
             Question<bool> q;
             s.onTokenRequested(q.ref());
             s.tokenIsInserted();
             s.tokenIsInserted();
             // Ignored because the token question was already answered "true".
             s.dontWaitForMyToken();
             return outcome(q);
         },
         "true"},
        {"token not awaited",
         [](UserSession& s) {
             Question<bool> q;
             s.onTokenRequested(q.ref());
             s.dontWaitForMyToken();
             s.tokenIsInserted();
             return outcome(q);
         },
         "failed:User Canceled"},
        {"token slot",
         [](UserSession& s) {
             Question<int> q;
             s.onTokenSlotRequested(q.ref());
             s.selectTokenSlot(2);
             s.selectTokenSlot(4);
             s.selectNoTokenSlot();
             return outcome(q);
         },
         "int:2"},
        {"no token slot",
         [](UserSession& s) {
             Question<int> q;
             s.onTokenSlotRequested(q.ref());
             s.selectNoTokenSlot();
             s.selectTokenSlot(2);
             return outcome(q);
         },
         "failed:User Canceled"},
        {"a newer question replaces the older",
         [](UserSession& s) {
             Question<int> older;
             s.onTokenSlotRequested(older.ref());
             Question<int> newer;
             // The second request replaces the first, so the older question never gets an answer
             // and still reads "open".
             s.onTokenSlotRequested(newer.ref());
             s.selectTokenSlot(5);
             return outcome(older) + " " + outcome(newer);
         },
         "open int:5"},
        {"an answer after the worker stopped waiting reaches nobody",
         [](UserSession& s) {
             std::string late = "failed:";
             {
                 Question<bool> q;
                 s.onTokenRequested(q.ref());
                 try {
                     // A zero wait on the open question fails with the time-out text the worker
                     // would see.
                     q.wait(std::chrono::milliseconds(0)); // the worker's wait ends with its time-out
                 } catch (const std::runtime_error& failure) {
                     late += failure.what();
                 }
             }
             // The question was destroyed with its block; this insertion must reach nothing, and
             // the row checks only the time-out text read above.
             s.tokenIsInserted();
             return late;
         },
         "failed:Time out"},
        {"cancelling fails every open question",
         [](UserSession& s) {
             Question<AccountId> a;
             Question<std::string> p;
             Question<bool> t;
             Question<int> ts;
             s.onAccountIdRequested(a.ref());
             s.onPinCodeRequested(p.ref());
             s.onTokenRequested(t.ref());
             s.onTokenSlotRequested(ts.ref());
             // One call fails all four open questions with the user-cancel text.
             s.cancelOpenQuestions();
             return outcome(a) + " " + outcome(p) + " " + outcome(t) + " " + outcome(ts);
         },
         "failed:User Canceled failed:User Canceled failed:User Canceled failed:User Canceled"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.run(session), row.expected) << row.name;
}

// A stored password answers one password question; the next fails at once with an empty
// text, which is no cancel by the user. Passwords go out as UTF-8.
TEST(UserSession, StoredPasswordAnswersOnce)
{
    UserSession session;
    session.startOn(kUsb, true);
    // Nothing stored yet, so the question fails at once with an empty text.
    EXPECT_EQ(nextPassword(session), "failed:");
    Question<AccountId> account;
    session.onAccountIdRequested(account.ref());
    session.setUserNameAndPassword(QStringLiteral("jörg"), QStringLiteral("Pässwört-42"));
    // The password from the account answer is kept until a password question takes it.
    EXPECT_TRUE(session.hasStoredPassword());
    EXPECT_EQ(nextPassword(session), "text:P\xC3\xA4ssw\xC3\xB6rt-42");
    EXPECT_FALSE(session.hasStoredPassword());
    // Taken once; a second question finds nothing.
    EXPECT_EQ(nextPassword(session), "failed:");
}

TEST(UserSession, PasswordChecks)
{
    // "Flame-4-Burner" has 14 characters, too short for a minimum of 16; "aZ1-" repeated 16 times
    // is exactly 64; "Flämmé-4-ü" is 10 code points but 13 UTF-8 bytes, so it meets a minimum of
    // 10.
    const struct {
        const char* name;
        uint16_t minLength;
        QString password;
        QString repeated;
        int error;
    } rows[] = {
        {"good", 10, QStringLiteral("Flame-4-Burner"), QStringLiteral("Flame-4-Burner"), 0},
        {"shorter than the device's minimum", 16, QStringLiteral("Flame-4-Burner"), QStringLiteral("Flame-4-Burner"),
         PasswordRules::TooShort},
        {"repetition differs", 10, QStringLiteral("Flame-4-Burner"), QStringLiteral("Flame-4-Burnex"),
         PasswordRules::ConfirmationDiffers},
        {"longer than 64", 10, QStringLiteral("aZ1-").repeated(16) + u'a', QStringLiteral("aZ1-").repeated(16) + u'a',
         PasswordRules::TooLong},
        {"64 is allowed", 10, QStringLiteral("aZ1-").repeated(16), QStringLiteral("aZ1-").repeated(16), 0},
        {"a run of three", 10, QStringLiteral("Flame-4-abc-Burner"), QStringLiteral("Flame-4-abc-Burner"),
         PasswordRules::ContainsSequence},
        {"minimum counts code points, not bytes", 10, QStringLiteral("Flämmé-4-ü"), QStringLiteral("Flämmé-4-ü"), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UserSession session;
        // The fourth argument is the minimum password length the checks use.
        session.setProfile(0, 0, 0, row.minLength);
        // A change only decides whether to send, and leaves the error of the last check.
        EXPECT_EQ(session.mayChangePassword(row.password, row.repeated), row.error == 0);
        EXPECT_EQ(session.userPasswordError(), 0);
        EXPECT_EQ(session.checkUserPassword(row.password, row.repeated), row.error);
        EXPECT_EQ(session.userPasswordError(), row.error);
        // A refused change leaves the stored error as the last check set it, so the error moves
        // only through checkUserPassword.
        EXPECT_FALSE(session.mayChangePassword(QStringLiteral("x"), QStringLiteral("x")));
        EXPECT_EQ(session.userPasswordError(), row.error);
    }
}

// The first administrator's password and the new password of a recovery are checked before
// anything is sent.
TEST(UserSession, AdministratorPasswordsAreCheckedBeforeSending)
{
    UserSession session;
    const QString good = QStringLiteral("Flame-4-Burner");
    EXPECT_TRUE(session.maySetupAdmin(QStringLiteral("Admin"), good));
    EXPECT_FALSE(session.maySetupAdmin(QStringLiteral("Admin"), QStringLiteral("short-1")));
    EXPECT_FALSE(session.maySetupAdmin(QStringLiteral("Admin"), QStringLiteral("FlameBurnerNoDigit")));
    // An empty account name is refused even with a good password.
    EXPECT_FALSE(session.maySetupAdmin(QString(), good));
    EXPECT_TRUE(session.mayRecoverAdmin(QStringLiteral("recovery"), good));
    EXPECT_FALSE(session.mayRecoverAdmin(QStringLiteral("recovery"), QStringLiteral("abc1234")));
    EXPECT_FALSE(session.mayRecoverAdmin(QString(), good));
    // Raising the minimum to 20 makes the 14-character password fail the setup check too, so the
    // setup check follows the profile's minimum.
    session.setProfile(0, 0, 0, 20);
    EXPECT_FALSE(session.maySetupAdmin(QStringLiteral("Admin"), good));
}

TEST(UserSession, RecoveryOnlyForAdminOverUsb)
{
    const struct {
        const char* name;
        int link;
        bool can;
    } rows[] = {{"Admin", kUsb, true}, {"admin", kUsb, false}, {"Admin ", kUsb, false},
                {"Admin", kBle, false}, {"Admin", kRtu, false}, {"Admin", kTcp, false}};
    for (const auto& row : rows) {
        UserSession session;
        session.startOn(row.link, false);
        // The name must be exactly "Admin", case and trailing space included, and the link USB.
        EXPECT_EQ(session.userCanDoRecovery(QString::fromUtf8(row.name)), row.can) << row.name << " " << row.link;
    }
}

TEST(UserSession, LoginAndLogoutResults)
{
    const struct {
        const char* name;
        int link;
        // The busy case passes the raw value 3, named only by the row's label.
        LoginResult result;
        bool failed;
        Fields after;
        bool keepsRelogin;
    } rows[] = {
        {"succeeded", kBle, LoginResult::Succeeded, false, {true, 255, QStringLiteral("Technician")}, true},
        {"interface locked on BLE", kBle, LoginResult::InterfaceLocked, true, {false, 6, QString()}, false},
        {"failed on USB", kUsb, LoginResult::Failed, true, {false, 5, QString()}, false},
        {"session busy on Modbus TCP", kTcp, static_cast<LoginResult>(3), true, {false, 4, QString()}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UserSession session;
        session.startOn(row.link, false);
        session.setReloginUserName(QStringLiteral("Technician"));
        Question<AccountId> account;
        session.onAccountIdRequested(account.ref());
        // The re-login name makes the password answer count for it, so before any result the
        // session is a user account named Technician.
        session.setPassword(QStringLiteral("pw"));
        ASSERT_EQ(fieldsOf(session), (Fields{true, 255, QStringLiteral("Technician")}));
        // Returns true when the login failed; a failure also falls back to the link's anonymous
        // account and drops the re-login name, while a success keeps both.
        EXPECT_EQ(session.applyLoginResult(row.result), row.failed);
        EXPECT_EQ(fieldsOf(session), row.after);
        EXPECT_EQ(session.reloginUserName().has_value(), row.keepsRelogin);
        // Logging out returns every row, the successful one included, to the anonymous account of
        // its link.
        session.applyLogoutResult();
        EXPECT_EQ(fieldsOf(session), (Fields{false, UserSession::anonymousSystemAccount(row.link), QString()}));
    }
}

// Who a failed login leaves the user as: the highest role held, as the user menu names it
// (the ids stand for their texts here).
TEST(UserSession, RoleLabelNamesTheHighestRole)
{
    // Masks holding several roles get one label: 2 | 4 | 8 | 32 | 64 names the manufacturer,
    // though administrator and safety expert are held too; masks with no user role, such as 1 |
    // 128 and 0, get the no-role text.
    const struct {
        uint32_t roles;
        const char* label;
    } rows[] = {
        {2 | 512, "label_user"},                  // Operator over USB
        {2 | 4, "label_technician"},
        {2 | 4 | 64, "label_safety_expert"},
        {2 | 32, "label_admin"},
        {2 | 4 | 8 | 32 | 64, "label_manufacturer"},
        {1 | 128, "text_login_outcome_no_role"}, // control system over Modbus: no user role
        {0, "text_login_outcome_no_role"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(UserSession::roleLabel(row.roles), QLatin1String(row.label)) << row.roles;
}

// Declining a question of a login marks it as turned down, once; an answer to no open
// question marks nothing.
TEST(UserSession, ADeclinedQuestionIsTakenOnce)
{
    UserSession session;
    session.startOn(kUsb, true);
    // No question is open, so this decline is not recorded.
    session.setNoUserNameAndPassword();
    EXPECT_FALSE(session.takeLoginDeclined());
    Question<AccountId> account;
    session.onAccountIdRequested(account.ref());
    session.setNoUserNameAndPassword();
    // Taking the mark also clears it.
    EXPECT_TRUE(session.takeLoginDeclined());
    EXPECT_FALSE(session.takeLoginDeclined());
}

TEST(UserSession, SetupProgressAfterAdministratorSetup)
{
    // As these pairs show, with a second argument of 0 the 4 bit is set (0 gives 4, 3 gives 7),
    // and otherwise it is cleared (7 gives 3, 4 gives 0), with the other bits kept.
    EXPECT_EQ(UserSession::setupProgressAfterAdminSetup(0, 0), 4u);
    EXPECT_EQ(UserSession::setupProgressAfterAdminSetup(3, 0), 7u);
    EXPECT_EQ(UserSession::setupProgressAfterAdminSetup(7, 1), 3u);
    EXPECT_EQ(UserSession::setupProgressAfterAdminSetup(4, 5), 0u);
}

// Issues a test certificate whose subject carries the given organizational unit and returns it as
// PEM text.
std::string tokenCertificate(const std::string& organizationalUnit)
{
    TestSupport::TokenSubject subject;
    subject.organizationalUnit = organizationalUnit;
    return TestSupport::issueTokenIdentity(subject).certificate->PEM_encode();
}

// The token's certificate picks the system account; an unreadable one, or a unit that is no
// number, picks none and escapes nowhere.
TEST(UserSession, TokenLoginAndProbe)
{
    using TokenLogin = UserSession::TokenLogin;
    // The installed fake token; each row sets whether it is present and which certificate it
    // holds.
    ConnectionTest::InstalledToken token;
    const struct {
        const char* name;
        bool present;
        std::string unit; // empty: no certificate at all
        TokenLogin login;
        Fields after;
    } rows[] = {
        {"manufacturer", true, "1", TokenLogin::Manufacturer, {false, 0, QStringLiteral("Admin")}},
        {"service", true, "2", TokenLogin::Service, {false, 1, QStringLiteral("Admin")}},
        {"other unit", true, "3", TokenLogin::None, {true, 255, QStringLiteral("Admin")}},
        {"unit is no number", true, "service", TokenLogin::None, {true, 255, QStringLiteral("Admin")}},
        {"no certificate", true, "", TokenLogin::None, {true, 255, QStringLiteral("Admin")}},
        {"no token", false, "1", TokenLogin::None, {true, 255, QStringLiteral("Admin")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        token->present = row.present;
        // An empty unit means no certificate at all, so the PEM text stays empty.
        token->certificatePem = row.unit.empty() ? std::string() : tokenCertificate(row.unit);
        UserSession session;
        session.startOn(kUsb, true);
        Question<AccountId> account;
        session.onAccountIdRequested(account.ref());
        // A named user account before the token probe; rows that pick no system account leave it
        // as it is.
        session.setUserName(QStringLiteral("Admin"));
        // Unit 1 selects the manufacturer and unit 2 the service account, setting system account 0
        // or 1 and keeping the name; any other unit, no certificate or no token selects none.
        EXPECT_EQ(session.acquireRoleByToken(), row.login);
        EXPECT_EQ(fieldsOf(session), row.after);

        // These static probes read the same installed token without any session.
        EXPECT_EQ(UserSession::tokenIsPresent(), row.present);
        const UserSession::TokenProbe probe = UserSession::checkTokenCertificate();
        EXPECT_EQ(probe.logMessage, row.present ? QStringLiteral("Token init") : QStringLiteral("No Token found"));
        EXPECT_EQ(probe.map.value(QStringLiteral("tokenIsPresent")).toBool(), row.present);
        EXPECT_EQ(probe.map.value(QStringLiteral("isManufacturerAccount")).toBool(), row.login == TokenLogin::Manufacturer);
        EXPECT_EQ(probe.map.value(QStringLiteral("isServiceAccount")).toBool(), row.login == TokenLogin::Service);
        // The given name is expected only when a certificate with a numeric unit was read; with a
        // token present, the key exists even when its value is empty.
        const bool readable = row.present && !row.unit.empty() && row.unit != "service";
        EXPECT_EQ(probe.map.value(QStringLiteral("givenName")).toString(), readable ? QStringLiteral("Jörg") : QString());
        EXPECT_EQ(probe.map.contains(QStringLiteral("givenName")), row.present);
    }
}

TEST(UserSession, LinksForAdministratorAndManufacturerLogins)
{
    const struct {
        int link;
        bool admin;
        bool manufacturer;
    } rows[] = {{kBle, true, false}, {kUsb, true, true}, {kRtu, false, true}, {kTcp, false, false}, {4, false, false}};
    // Administrator logins are allowed over BLE and USB, manufacturer logins over USB and Modbus
    // RTU; Modbus TCP and code 4 allow neither.
    for (const auto& row : rows) {
        EXPECT_EQ(UserSession::canLoginAsAdminOver(row.link), row.admin) << row.link;
        EXPECT_EQ(UserSession::canLoginAsManufacturerOver(row.link), row.manufacturer) << row.link;
    }
}

TEST(UserSession, RoleAccountsForLogins)
{
    using Role = UserManagement::Role;
    const struct {
        Role role;
        bool login;
        std::optional<QString> relogin;
    } rows[] = {{Role::Technician, true, QStringLiteral("Technician")},
                {Role::SecurityAdmin, true, QStringLiteral("Admin")},
                {Role::SafetyExpert, true, QStringLiteral("Safety Expert")},
                {Role::Operator, false, std::nullopt},
                {Role::Manufacturer, false, std::nullopt}};
    for (const auto& row : rows) {
        UserSession session;
        session.setReloginUserName(QStringLiteral("jane"));
        // Technician, administrator and safety expert have a role account, whose name becomes the
        // re-login name; operator and manufacturer return false and clear the name set before.
        EXPECT_EQ(session.prepareLoginAs(row.role), row.login) << static_cast<int>(row.role);
        EXPECT_EQ(session.reloginUserName(), row.relogin) << static_cast<int>(row.role);
    }

    UserSession session;
    session.setReloginUserName(QStringLiteral("jane"));
    EXPECT_FALSE(session.prepareReloginAfterSessionLost()); // nobody named: nothing to repeat
    EXPECT_EQ(session.reloginUserName(), QStringLiteral("jane"));
    // After nameAccount a lost session can repeat its login, and the re-login name becomes that
    // account.
    session.nameAccount(QStringLiteral("Technician"));
    EXPECT_TRUE(session.prepareReloginAfterSessionLost());
    EXPECT_EQ(session.reloginUserName(), QStringLiteral("Technician"));
}

// The login manager and the user session together, as the hub wires them: a technician role
// over USB (the anonymous session lacks it) asks for the password of the role account; after
// the session is lost the same account logs in again once the logout is confirmed.
TEST(UserSession, TechnicianLoginAndReloginWithTheLoginManager)
{
    using Role = UserManagement::Role;
    using Roles = UserManagement::Roles;
    UserSession session;
    LoginManager manager;
    std::vector<std::string> actions;
    manager.onLogin([&](Role role) {
        // Only roles with a role account produce a login action; the name comes from what
        // prepareLoginAs set.
        if (session.prepareLoginAs(role))
            actions.push_back("login " + session.reloginUserName()->toStdString());
    });
    manager.onLogout([&] { actions.push_back("logout"); });

    session.startOn(kUsb, false);
    manager.setLoggedIn(false);
    manager.setAvailableRoles(Roles(2));
    manager.setInterfaceType(kUsb);
    // The anonymous USB session grants only the operator (mask 2), so a technician request needs a
    // login.
    manager.setAnonymousRoles(Roles(), Roles(2), Roles(), Roles());

    // What the connection worker asks during a login, answered with the password typed; the
    // simulated device knows one password.
    const std::string devicePassword = "s3cret-PIN-0042";
    const auto workerLogsIn = [&](const QString& typed) {
        Question<AccountId> account;
        // prepareLoginAs set a re-login name in the uncertified session, so only the password is
        // asked.
        EXPECT_EQ(session.onAccountIdRequested(account.ref()), Prompt::PasswordOnly);
        session.setPassword(typed);
        const std::string given = outcome(account) + " " + nextPassword(session);
        // The login succeeds only when the worker received the Technician account and exactly the
        // device password.
        const bool ok = given == "name:Technician text:" + devicePassword;
        session.applyLoginResult(ok ? LoginResult::Succeeded : LoginResult::Failed);
        manager.setLoggedIn(ok);
        // A success grants operator, technician and security user (2 | 4 | 16); a failure leaves
        // only the operator.
        manager.setAvailableRoles(Roles(ok ? 2 | 4 | 16 : 2));
        return given;
    };

    session.nameAccount(QStringLiteral("Technician"));
    manager.requestTechnician();
    EXPECT_EQ(actions, std::vector<std::string>{"login Technician"});
    EXPECT_EQ(workerLogsIn(QStringLiteral("s3cret-PIN-0042")), "name:Technician text:s3cret-PIN-0042");
    EXPECT_EQ(fieldsOf(session), (Fields{true, 255, QStringLiteral("Technician")}));
    // 6 is operator plus technician; the security-user bit of the granted 22 is not among the
    // working roles.
    EXPECT_EQ(manager.activeRoles().toInt(), 6u);

    // Session lost: repeat the request; the logged-in user is logged out first.
    actions.clear();
    // Puts "Technician" back as the re-login name, so the repeated request can log in as that
    // account.
    ASSERT_TRUE(session.prepareReloginAfterSessionLost());
    manager.repeatRequest();
    // The manager still sees the user logged in, so it asks for the logout and holds the login
    // back.
    EXPECT_EQ(actions, std::vector<std::string>{"logout"});
    session.applyLogoutResult();
    manager.setLoggedIn(false);
    // Confirming the logout releases the held login, which asks the session for the role account
    // again.
    EXPECT_EQ(actions, (std::vector<std::string>{"logout", "login Technician"}));
    workerLogsIn(QStringLiteral("s3cret-PIN-0042"));
    EXPECT_TRUE(manager.activeRoles().testFlag(Role::Technician));

    // A wrong password: the login fails and falls back to the anonymous USB account.
    actions.clear();
    // Reset to logged out with only the operator, so the new request logs in without a logout
    // first.
    manager.setLoggedIn(false);
    manager.setAvailableRoles(Roles(2));
    manager.requestTechnician();
    EXPECT_EQ(workerLogsIn(QStringLiteral("wrong")), "name:Technician text:wrong");
    EXPECT_EQ(fieldsOf(session), (Fields{false, 5, QString()}));
    // The failure also drops the re-login name, so a later session loss has no login to repeat.
    EXPECT_FALSE(session.reloginUserName());
    EXPECT_EQ(manager.activeRoles().toInt(), 2u);
}

} // namespace UserSessionTest
