/*
 * Checks the String::From text functions: name tables that turn a code into its enum name and give
 * an empty string for any code outside the table, negative codes included, and OperatingTime,
 * which formats a count of seconds with unit letters taken from the installed translation.
 */
#include "link/string_from.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

namespace {

// One lookup: the function to call, the code passed to it and the text expected back.
struct NameCase {
    std::string (*function)(int);
    int code;
    const char* text;
};

} // namespace

TEST(StringFrom, NameTables)
{
    using namespace String::From;
    const std::vector<NameCase> table{
        {PlixException, 0, "NoError"},        {PlixException, 2, "VersionMissmatch"},
        {PlixException, 8, "ReceiverError"},  {PlixException, 9, ""},
        {PlixException, -1, ""},              {TavoException, 11, "AccessDenied"},
        {TavoException, 12, "InternalError"}, {TavoException, 13, ""},
        {SafetyException, 0, "IllegalValue"}, {SafetyException, 4, "ApplicationError"},
        {SafetyException, 5, ""},             {OperatingMode, 3, "Failure Shutdown"},
        {OperatingMode, 11, "Unknown"},       {OperatingMode, 12, ""},
        {OperatingMode, -1, ""},
    };
    for (const auto& c : table)
        EXPECT_EQ(c.function(c.code), c.text) << c.code;
}

class OperatingTimeText : public ::testing::Test {
protected:
    // Loads translation_<language> from the build's translation directory and installs it for the
    // whole application; TearDown removes it again, so each test sees only the language it loaded
    // itself.
    void load(const char* language)
    {
        ASSERT_TRUE(m_translator.load(QStringLiteral("translation_%1").arg(QLatin1String(language)),
                                      QStringLiteral(KIVO_TRANSLATION_DIR)));
        QCoreApplication::installTranslator(&m_translator);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }

    QTranslator m_translator;
};

TEST_F(OperatingTimeText, English)
{
    load("en_US");
    // Seconds under a minute are dropped (59 gives 0h 0m); a year is 365 days, 31536000 s; a zero
    // day or year count is left out while hours and minutes always show, so 366 days prints as 1y
    // 1d 0h 0m and 7260 s as 2h 1m.
    const std::vector<std::pair<unsigned int, const char*>> table{
        {59, "0h 0m"}, {90061, "1d 1h 1m"}, {31536000, "1y 0h 0m"}, {31622400, "1y 1d 0h 0m"}, {7260, "2h 1m"}};
    for (const auto& [seconds, text] : table)
        EXPECT_EQ(String::From::OperatingTime(seconds), text) << seconds;
}

TEST_F(OperatingTimeText, German)
{
    load("de_DE");
    EXPECT_EQ(String::From::OperatingTime(31622400 + 3600 + 60), "1J 1T 1S 1m");
}
