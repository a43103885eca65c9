import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The page of the main stage's side drawer: what the program is (logo, name, version, build
// date), the interface language and the licence entry; with developer extensions also the
// light/dark theme square and the "Developer Tools" switch. The main stage keeps the language
// and the switch in its saved selections and answers the two signals.
CustomPage {
    id: mainMenuPage

    property alias enableDevTools: developerToolsSwitch.checked
    property string selectedLanguage: Translator.defaultLanguage

    readonly property bool developerExtensions: mainArguments.developerExtensions === true

    signal menuButtonClick()
    signal showEula()

    header: TitleRow {
        id: menuTitleRow
        objectName: "mainMenuTitleRow"
        titleText: qsTrId("screen_title_main_menu")
        backButtonVisible: false
        menuButtonVisible: true
        menuButtonChecked: true
        onMenuButtonClicked: {
            // The button keeps its pressed look while the menu is out.
            menuButtonChecked = true
            mainMenuPage.menuButtonClick()
        }
    }

    ListModel {
        id: languageModel
        ListElement { languageShort: "en"; languageLong: "en_US" }
        ListElement { languageShort: "de"; languageLong: "de_DE" }
    }

    ColumnLayout {
        objectName: "mainMenuColumn"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        Image {
            id: logo
            objectName: "mainMenuLogo"
            Layout.fillWidth: true
            // Its own size must not widen the column.
            Layout.preferredWidth: 1
            Layout.preferredHeight: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
            Layout.alignment: Qt.AlignTop
            source: "qrc:/img/logo.svg"
            sourceSize.width: Math.max(1, width)
            fillMode: Image.PreserveAspectFit
            smooth: true
        }

        TextPrimary {
            objectName: "mainMenuApplicationName"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            horizontalAlignment: Text.AlignHCenter
            text: Application.name
        }

        TextSecondary {
            objectName: "mainMenuVersion"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("label_version") + ": " + Application.version
        }

        TextSecondary {
            objectName: "mainMenuDate"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("label_date") + ": " + Compile_Date
                  + (mainMenuPage.developerExtensions ? " - SVN: " + VCS_Revision : "")
        }

        Separator {
            objectName: "mainMenuSeparatorTop"
            Layout.fillWidth: true
            backgroundColor: AppStyle.colorBackground
        }

        TextPrimary {
            objectName: "mainMenuSettingsTitle"
            Layout.fillWidth: true
            text: qsTrId("text_settings")
        }

        // Fills the remaining height, so that the switch, the second separator and the licence
        // entry sit at the bottom of the page.
        RowLayout {
            objectName: "mainMenuSettingsRow"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: AppStyle.standardMargin

            ColumnLayout {
                objectName: "mainMenuLanguageColumn"
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                spacing: AppStyle.standardMargin

                TextSecondary {
                    objectName: "mainMenuLanguageLabel"
                    text: qsTrId("label_language")
                }

                Repeater {
                    model: languageModel

                    // The check follows selectedLanguage, never a click of its own, so the
                    // two buttons exclude each other and pressing the checked one changes
                    // nothing.
                    CustomRadioButton {
                        id: languageButton
                        required property string languageShort
                        required property string languageLong

                        objectName: "languageButton_" + languageShort
                        checkable: false
                        autoExclusive: false
                        checked: mainMenuPage.selectedLanguage === languageLong
                        onClicked: mainMenuPage.selectedLanguage = languageLong

                        contentItem: Row {
                            Item {
                                width: languageButton.indicator.width + languageButton.spacing
                                height: 1
                            }
                            Image {
                                objectName: "languageImage_" + languageButton.languageShort
                                source: "qrc:/img/language-" + languageButton.languageShort + ".svg"
                                width: AppStyle.standardButtonHeight
                                height: AppStyle.standardButtonHeight
                                sourceSize.width: AppStyle.standardButtonHeight
                                sourceSize.height: AppStyle.standardButtonHeight
                                fillMode: Image.PreserveAspectFit
                            }
                        }
                    }
                }
            }

            Item {
                objectName: "mainMenuSettingsGap"
                Layout.fillWidth: true
            }

            ColumnLayout {
                objectName: "mainMenuThemeColumn"
                Layout.alignment: Qt.AlignTop | Qt.AlignRight
                spacing: AppStyle.standardMargin
                visible: mainMenuPage.developerExtensions

                TextSecondary {
                    objectName: "mainMenuThemeLabel"
                    text: qsTrId("label_color_theme")
                }

                Item {
                    id: themeSquare
                    objectName: "themeSquare"
                    Layout.preferredWidth: AppStyle.standardButtonHeight
                    Layout.preferredHeight: AppStyle.standardButtonHeight

                    ColoredImage {
                        objectName: "themeImage"
                        anchors.fill: parent
                        source: AppStyle.darkModeEnabled ? "qrc:/img/theme_dark.svg" : "qrc:/img/theme_light.svg"
                        color: AppStyle.colorForeground
                    }

                    // The style keeps the new value in the settings store itself.
                    MouseArea {
                        objectName: "themeSquareMouseArea"
                        anchors.fill: parent
                        onClicked: AppStyle.darkModeEnabled = !AppStyle.darkModeEnabled
                    }
                }
            }
        }

        CustomSwitch {
            id: developerToolsSwitch
            objectName: "developerToolsSwitch"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            visible: mainMenuPage.developerExtensions
            checked: false
            text: "Developer Tools"
        }

        Separator {
            objectName: "mainMenuSeparatorBottom"
            Layout.fillWidth: true
            backgroundColor: AppStyle.colorBackground
        }

        TextButton {
            objectName: "eulaButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: qsTrId("button_eula")
            onClicked: mainMenuPage.showEula()
        }
    }
}
