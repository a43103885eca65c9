// The style singleton as the program registers it ("qrc:/style.qml" as AppStyle of
// Kivo.Style), with a settings store of its own per test.

#include "support/qt_print.h"

#include <QColor>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Roles whose current value is one of two variants. The tests build each variant's name by
// appending "Default" or "Dark", so every entry needs both spellings among the style's properties.
const char* const kRoles[] = {"colorAccent", "colorPrimary", "colorForeground", "colorForegroundAlt", "colorBackground",
                              "colorBackgroundAlt", "colorForegroundDisabled", "colorForegroundUnselected",
                              "colorBackgroundDisabled", "colorBackgroundUnselected", "colorButton", "colorButtonBorder",
                              "colorPopupDim", "colorGood", "colorNeutral", "colorBad", "colorInformation", "colorWarning",
                              "colorError"};

// The fixture registers the singleton once per suite. Each test gets a settings store in its own
// temporary folder, and style() builds a fresh engine that reaches the singleton.
class StyleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The organization and application names decide where a default-constructed QSettings
        // reads and writes. They are set before any test touches settings.
        QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
        QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));
        // The singleton comes from the QML file in the resources, registered once for the whole
        // suite under module version 1.0.
        qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/style.qml")), "Kivo.Style", 1, 0, "AppStyle");
    }

    void SetUp() override
    {
        // The temporary folder is made along with the fixture, so each test starts with an empty
        // store. ASSERT stops the test if the folder could not be created.
        ASSERT_TRUE(m_store.isValid());
        // User-scope settings in the native format are redirected into this test's folder. Choices
        // stored by one test therefore do not reach the next.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
    }

    void storeDarkMode(bool dark)
    {
        // A default-constructed QSettings picks up the names from SetUpTestSuite and the folder
        // from SetUp.
        QSettings settings;
        settings.setValue("Style/darkModeEnabled", dark);
    }

    std::optional<bool> storedDarkMode()
    {
        QSettings settings;
        const QVariant v = settings.value("Style/darkModeEnabled");
        // An invalid variant means nothing was ever stored. It maps to nullopt, which keeps "never
        // stored" apart from a stored false.
        return v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;
    }

    // A fresh engine whose platform scheme is dark or light; returns the singleton.
    QObject* style(bool platformDark)
    {
        // Each call builds a new engine, so a singleton made for one platform scheme is never
        // reused for another.
        m_engine = std::make_unique<QQmlEngine>();
        // The darkMode entry plays the platform's scheme. The tests expect it back unchanged as
        // darkModeEnabledDefault.
        m_engine->rootContext()->setContextProperty(
            "mainArguments", QVariantMap{{"pkiName", "ProductionPKI"}, {"darkMode", platformDark}, {"developerExtensions", false}});
        QQmlComponent component(m_engine.get());
        // The singleton is reached through a property of a small holder object created in the same
        // engine.
        component.setData("import QtQml\nimport Kivo.Style 1.0\nQtObject { property var style: AppStyle }", QUrl());
        m_holder.reset(component.create());
        if (!m_holder) {
            // ADD_FAILURE instead of ASSERT, because ASSERT cannot return a value from this
            // function. Callers check for the null it returns.
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        return m_holder->property("style").value<QObject*>();
    }

    void closeEngine()
    {
        // The holder is released first, while the engine it was created in still exists.
        m_holder.reset();
        m_engine.reset();
    }

    static QColor colour(QObject* s, const char* name) { return s->property(name).value<QColor>(); }

    QTemporaryDir m_store;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_holder;
};

// A case's stored value is what the test writes to settings before building the style; nullopt
// means nothing is written. expectedDark is the mode the style must then report.
struct ModeCase {
    const char* name;
    std::optional<bool> stored;
    bool platformDark;
    bool expectedDark;
};

// Prints only the case name, so failure messages and listings name the case instead of dumping its
// bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class StyleModeTest : public StyleTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StyleModeTest, AStoredChoiceWinsOverThePlatformScheme)
{
    const ModeCase& c = GetParam();
    if (c.stored)
        storeDarkMode(*c.stored);
    QObject* s = style(c.platformDark);
    ASSERT_NE(s, nullptr);
    // The default always follows the platform scheme, even when a stored choice overrides the mode
    // itself.
    EXPECT_EQ(s->property("darkModeEnabledDefault").toBool(), c.platformDark);
    EXPECT_EQ(s->property("darkModeEnabled").toBool(), c.expectedDark);
    for (const char* role : kRoles) {
        // For example, colorAccent with expectedDark true must equal colorAccentDark, and with
        // false it must equal colorAccentDefault.
        const QByteArray chosen = QByteArray(role) + (c.expectedDark ? "Dark" : "Default");
        EXPECT_EQ(colour(s, role), colour(s, chosen.constData())) << role;
    }
}

// Four cases: with nothing stored the platform decides, and with a stored value that value wins.
// For example, storedLightOnDarkPlatform stores false on a dark platform and expects light.
INSTANTIATE_TEST_SUITE_P(Modes, StyleModeTest,
                         ::testing::Values(ModeCase{"lightPlatform", std::nullopt, false, false},
                                           ModeCase{"darkPlatform", std::nullopt, true, true},
                                           ModeCase{"storedLightOnDarkPlatform", false, true, false},
                                           ModeCase{"storedDarkOnLightPlatform", true, false, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(StyleTest, ToggleSwitchesEveryRoleAtOnceAndIsStored)
{
    QObject* s = style(false);
    ASSERT_NE(s, nullptr);
    // setProperty returns true only when the property exists and accepts the value, so a read-only
    // or absent mode switch fails here.
    ASSERT_TRUE(s->setProperty("darkModeEnabled", true));
    for (const char* role : kRoles)
        EXPECT_EQ(colour(s, role), colour(s, (QByteArray(role) + "Dark").constData())) << role;
    // After the switch, two roles are also pinned to fixed dark values, so a dark palette that
    // merely mirrored the default one would fail.
    EXPECT_EQ(colour(s, "colorPrimary"), QColor("#323235"));
    EXPECT_EQ(colour(s, "colorBackground"), QColor("#161618"));

    // The store is read only after the engine and holder are gone, and it must then hold true.
    closeEngine();
    EXPECT_EQ(storedDarkMode(), std::optional<bool>(true));
}

TEST_F(StyleTest, PaletteValues)
{
    QObject* s = style(false);
    ASSERT_NE(s, nullptr);
    const struct {
        const char* property;
        QColor expected;
    } values[] = {
        {"colorAccentDefault", QColor("#FDAA1A")},
        {"colorAccentDark", QColor("#FDAA1A").darker(105)},
        {"colorForegroundDefault", QColor("#005CA9")},
        {"colorForegroundDark", QColor("#005CA9").lighter(105)},
        {"colorButtonDefault", QColor("#FFFFFF").darker(102)},
        {"colorButtonBorderDefault", QColor("#FFFFFF").darker(105)},
        {"colorButtonDark", QColor("#323235").lighter(125)},
        {"colorButtonBorderDark", QColor("#323235").lighter(109)},
        {"colorBackgroundAltDefault", QColor("#DADADA")},
        {"colorForegroundUnselectedDefault", QColor("#232323")},
        {"colorForegroundUnselectedDark", QColor("#999999")},
        {"colorForegroundDisabledDark", QColor("#818181")},
        {"colorPopupDim", QColor("#80424242")},
        {"colorNeutral", QColor("#F1C40F")},
        {"colorWarning", QColor("#F1C40F")},
        {"colorError", QColor("#FF0033")},
        {"colorBackgroundUnselectedDefault", QColor("#f1f1f1")},
        {"colorBackgroundDisabledDefault", QColor("#f1f1f1")},
        {"colorBackgroundUnselectedDark", QColor("#212124")},
        {"colorBackgroundDisabledDark", QColor("#212124")},
    };
    for (const auto& v : values)
        EXPECT_EQ(colour(s, v.property), v.expected) << v.property;
    // Roles that read the same in both palettes.
    for (const char* role : {"colorPopupDim", "colorGood", "colorNeutral", "colorBad", "colorInformation", "colorWarning",
                             "colorError", "colorForegroundAlt"})
        EXPECT_EQ(colour(s, (QByteArray(role) + "Default").constData()), colour(s, (QByteArray(role) + "Dark").constData())) << role;
}

TEST_F(StyleTest, SizesAndChartColours)
{
    QObject* s = style(false);
    ASSERT_NE(s, nullptr);
    const struct {
        const char* property;
        QVariant expected;
    } values[] = {
        {"standardButtonHeight", 59}, {"customBarHeight", 59},   {"defaultListItemHeight", 65}, {"layoutRowHeight", 65.0},
        {"tabbarItemWidth", 46},      {"customIconHeight", 40},  {"appSizeMin", 580},           {"defaultListItemWidth", 500},
        {"standardMargin", 3},        {"standardRadius", 8},     {"fontSizeBar", 10},           {"fontSizePageTitle", 20},
        {"fontSizeTertiaryText", 13}, {"fontSizeListItemTitle", 16}, {"lineHeightFactor", 1.4},
        {"fontWeightPageTitle", 500}, {"fontWeightSecondaryText", 300}, {"fontWeightPrimaryText", 400},
    };
    for (const auto& v : values)
        EXPECT_EQ(s->property(v.property).toDouble(), v.expected.toDouble()) << v.property;
    // Every named font size must be at least fontSizeMinimum.
    for (const char* size : {"fontSizePageTitle", "fontSizeListTitle", "fontSizeListItemTitle", "fontSizePrimaryText",
                             "fontSizeSecondaryText", "fontSizeInputText", "fontSizeTertiaryText", "fontSizeButton", "fontSizeBar"})
        EXPECT_GE(s->property(size).toInt(), s->property("fontSizeMinimum").toInt()) << size;

    const QVariantList chart = s->property("chartColors").toList();
    // The general chart palette has exactly 11 colours.
    EXPECT_EQ(chart.size(), 11);
    const QVariantList intensity = s->property("intensityChartColors").toList();
    // ASSERT on the size keeps the reads of entry j + 10 below within range.
    ASSERT_EQ(intensity.size(), 20);
    // The second half repeats the first: for example, entry 3 must equal entry 13.
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(intensity.at(j), intensity.at(j + 10)) << j;
}

} // namespace
