import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The page of the main stage's side drawer: the language choice, the developer-tools switch
// and the licence entry.
CustomPage {
    id: mainMenuPage

    property bool enableDevTools: false
    property string selectedLanguage: Translator.defaultLanguage

    signal menuButtonClick()
    signal showEula()

    objectName: "mainMenu"

    header: TitleRow {
        objectName: "mainMenuTitleRow"
        titleText: qsTrId("screen_title_main_menu")
        menuButtonVisible: true
        menuButtonChecked: true
        onMenuButtonClicked: {
            menuButtonChecked = true
            mainMenuPage.menuButtonClick()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        Item { Layout.fillHeight: true }

        TextButton {
            objectName: "mainMenuEulaButton"
            Layout.fillWidth: true
            text: qsTrId("button_eula")
            onClicked: mainMenuPage.showEula()
        }
    }
}
