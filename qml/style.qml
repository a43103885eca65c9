pragma Singleton
import QtQuick
import Qt.labs.settings

// The one place of the interface's colours, font sizes and weights and metrics. Components
// read the role colours (colorAccent, colorForeground, ...); one change of darkModeEnabled
// restyles everything. Font families come from the main window's font loaders.
Item {
    id: currentStyle

    // Base palette
    readonly property color colorORVANBlue: "#005CA9"
    readonly property color colorORVANBlueDark: "#00457E"
    readonly property color colorLightGrey: "#f1f1f1"
    readonly property color colorTextLightGrey: "#999999"
    readonly property color colorTextGrey: "#666666"
    readonly property color colorTextDarkGrey: "#232323"
    readonly property color colorBackgroundWhite: "#FFFFFF"
    readonly property color colorBackgroundLightBlue: "#D6E5F1"
    readonly property color colorBackgroundLightGrey: "#DADADA"
    readonly property color colorSelectedOrange: "#FDAA1A"
    readonly property color colorGrey1: "#161618"
    readonly property color colorGrey2: "#212124"
    readonly property color colorGrey3: "#323235"
    readonly property color colorGrey4: "#666666"
    readonly property color colorGrey5: "#818181"
    readonly property color colorGrey6: "#999999"

    // Mode: the platform's scheme at start, until the settings store or the theme button says otherwise
    readonly property bool darkModeEnabledDefault: mainArguments.darkMode
    property bool darkModeEnabled: darkModeEnabledDefault

    // Light palette
    readonly property color colorAccentDefault: colorSelectedOrange
    readonly property color colorPrimaryDefault: colorBackgroundWhite
    readonly property color colorForegroundDefault: colorORVANBlue
    readonly property color colorForegroundAltDefault: colorTextGrey
    readonly property color colorBackgroundDefault: colorBackgroundLightBlue
    readonly property color colorBackgroundAltDefault: colorBackgroundLightGrey
    readonly property color colorForegroundDisabledDefault: colorTextLightGrey
    readonly property color colorForegroundUnselectedDefault: colorTextDarkGrey
    readonly property color colorBackgroundDisabledDefault: colorLightGrey
    readonly property color colorBackgroundUnselectedDefault: colorLightGrey
    readonly property color colorButtonDefault: Qt.darker(colorPrimaryDefault, 1.02)
    readonly property color colorButtonBorderDefault: Qt.darker(colorPrimaryDefault, 1.05)
    readonly property color colorPopupDimDefault: "#80424242"
    readonly property color colorGoodDefault: "#2ECC71"
    readonly property color colorNeutralDefault: "#F1C40F"
    readonly property color colorBadDefault: "#E74C3C"
    readonly property color colorInformationDefault: "#0000CD"
    readonly property color colorWarningDefault: "#F1C40F"
    readonly property color colorErrorDefault: "#FF0033"

    // Dark palette
    readonly property color colorAccentDark: Qt.darker(colorSelectedOrange, 1.05)
    readonly property color colorPrimaryDark: "#323235"
    readonly property color colorForegroundDark: Qt.lighter(colorORVANBlue, 1.05)
    readonly property color colorForegroundAltDark: "#666666"
    readonly property color colorBackgroundDark: "#161618"
    readonly property color colorBackgroundAltDark: "#212124"
    readonly property color colorForegroundDisabledDark: "#818181"
    readonly property color colorForegroundUnselectedDark: "#999999"
    readonly property color colorBackgroundDisabledDark: "#212124"
    readonly property color colorBackgroundUnselectedDark: "#212124"
    readonly property color colorButtonDark: Qt.lighter(colorPrimaryDark, 1.25)
    readonly property color colorButtonBorderDark: Qt.lighter(colorPrimaryDark, 1.09)
    readonly property color colorPopupDimDark: "#80424242"
    readonly property color colorGoodDark: "#2ECC71"
    readonly property color colorNeutralDark: "#F1C40F"
    readonly property color colorBadDark: "#E74C3C"
    readonly property color colorInformationDark: "#0000CD"
    readonly property color colorWarningDark: "#F1C40F"
    readonly property color colorErrorDark: "#FF0033"

    // Role colours in use
    readonly property color colorAccent: darkModeEnabled ? colorAccentDark : colorAccentDefault
    readonly property color colorPrimary: darkModeEnabled ? colorPrimaryDark : colorPrimaryDefault
    readonly property color colorForeground: darkModeEnabled ? colorForegroundDark : colorForegroundDefault
    readonly property color colorForegroundAlt: darkModeEnabled ? colorForegroundAltDark : colorForegroundAltDefault
    readonly property color colorBackground: darkModeEnabled ? colorBackgroundDark : colorBackgroundDefault
    readonly property color colorBackgroundAlt: darkModeEnabled ? colorBackgroundAltDark : colorBackgroundAltDefault
    readonly property color colorForegroundDisabled: darkModeEnabled ? colorForegroundDisabledDark : colorForegroundDisabledDefault
    readonly property color colorForegroundUnselected: darkModeEnabled ? colorForegroundUnselectedDark : colorForegroundUnselectedDefault
    readonly property color colorBackgroundDisabled: darkModeEnabled ? colorBackgroundDisabledDark : colorBackgroundDisabledDefault
    readonly property color colorBackgroundUnselected: darkModeEnabled ? colorBackgroundUnselectedDark : colorBackgroundUnselectedDefault
    readonly property color colorButton: darkModeEnabled ? colorButtonDark : colorButtonDefault
    readonly property color colorButtonBorder: darkModeEnabled ? colorButtonBorderDark : colorButtonBorderDefault
    readonly property color colorPopupDim: darkModeEnabled ? colorPopupDimDark : colorPopupDimDefault
    readonly property color colorGood: darkModeEnabled ? colorGoodDark : colorGoodDefault
    readonly property color colorNeutral: darkModeEnabled ? colorNeutralDark : colorNeutralDefault
    readonly property color colorBad: darkModeEnabled ? colorBadDark : colorBadDefault
    readonly property color colorInformation: darkModeEnabled ? colorInformationDark : colorInformationDefault
    readonly property color colorWarning: darkModeEnabled ? colorWarningDark : colorWarningDefault
    readonly property color colorError: darkModeEnabled ? colorErrorDark : colorErrorDefault

    // Scale and fonts
    readonly property real appScale: 1.0
    readonly property int fontSizeMinimum: 10
    function scaledFontSize(base) { return Math.floor(Math.max(fontSizeMinimum, base * appScale)) }

    readonly property int fontSizePageTitle: scaledFontSize(20)
    readonly property int fontWeightPageTitle: Font.Medium
    readonly property int fontSizeListTitle: scaledFontSize(14)
    readonly property int fontWeightTitle: Font.Medium
    readonly property int fontSizeListItemTitle: scaledFontSize(16)
    readonly property int fontWeightListItemTitle: Font.Normal
    readonly property int fontSizePrimaryText: scaledFontSize(14)
    readonly property int fontWeightPrimaryText: Font.Normal
    readonly property int fontSizeSecondaryText: scaledFontSize(14)
    readonly property int fontWeightSecondaryText: Font.Light
    readonly property int fontSizeInputText: scaledFontSize(16)
    readonly property int fontWeightInputText: Font.Normal
    readonly property int fontSizeTertiaryText: scaledFontSize(13)
    readonly property int fontWeightTertiaryText: Font.Normal
    readonly property int fontSizeButton: scaledFontSize(14)
    readonly property int fontWeightButton: Font.Medium
    readonly property int fontSizeBar: scaledFontSize(10)
    readonly property int fontWeightBar: Font.Medium

    // Fixed metrics
    readonly property real lineHeightFactor: 1.4
    readonly property real lineHeightFactorButton: 1.0
    readonly property real noLineHeight: 1.0
    readonly property int standardRadius: 8
    readonly property int standardMargin: 3
    readonly property int standardIndentSize: 10
    readonly property int standardListSeparatorSize: 1
    readonly property real separatorSize: 2
    readonly property real paragraphDistance: 10

    // Derived sizes
    readonly property int customIconHeight: 40 * appScale
    readonly property int standardButtonHeight: customIconHeight + fontSizeBar + 3 * standardMargin
    readonly property int customBarHeight: 3 * standardMargin + fontSizeBar + customIconHeight
    readonly property int tabbarItemWidth: 2 * standardMargin + customIconHeight
    readonly property int appSizeMin: 580 * appScale
    readonly property int defaultListItemWidth: 500 * appScale
    readonly property int defaultListItemHeight: standardButtonHeight + 2 * standardMargin
    readonly property real layoutRowHeight: standardButtonHeight + 2 * standardMargin

    // Chart colours: plot variable 2^n takes entry n; the j-th series of a grouped variable entry j
    property var chartColors: ["#5cbae6", "#b6d957", "#fac364", "#8cd3ff", "#d998cb", "#f2d249",
        "#93b9c6", "#ccc5a8", "#52bacc", "#dbdb46", "#98aafb"]
    property var intensityChartColors: ["#FF0000", "#FF8700", "#FFD300", "#DEFF0A", "#A1FF0A",
        "#0AFF99", "#0AEFFF", "#147DF5", "#580AFF", "#BE0AFF",
        "#FF0000", "#FF8700", "#FFD300", "#DEFF0A", "#A1FF0A",
        "#0AFF99", "#0AEFFF", "#147DF5", "#580AFF", "#BE0AFF"]

    Settings {
        category: "Style"
        property alias darkModeEnabled: currentStyle.darkModeEnabled
    }
}
