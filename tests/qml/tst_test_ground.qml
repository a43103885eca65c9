import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import "support"

// The test ground itself: what every interface suite relies on.
Item {
    id: root

    width: 200
    height: 200

    Item {
        id: developerOnly
        objectName: "developerOnly"
        visible: mainArguments.developerExtensions
    }

    Rectangle {
        id: mover
        width: 20
        height: 20
        color: "red"
        NumberAnimation on x { id: slide; running: false; from: 0; to: 150; duration: 400 }
        ColorAnimation on color { id: blink; running: false; from: "red"; to: "blue"; duration: 400; loops: Animation.Infinite }
    }

    KivoTestCase {
        name: "TestGround"

        function cleanup() {
            TestSupport.setMainArguments({ developerExtensions: false })
            resetLookAndLanguage()
        }

        function test_mainArgumentsAsStartUpPublishesThem() {
            const args = TestSupport.mainArguments()
            compare(args.pkiName, "ProductionPKI")
            compare(args.developerExtensions, false)
            verify(!developerOnly.visible)
        }

        function test_developerElementsCanBeSwitchedOn() {
            TestSupport.setMainArguments({ developerExtensions: true })
            verify(developerOnly.visible, "bindings follow the new mainArguments")
            compare(mainArguments.pkiName, "ProductionPKI", "the other entries stay")
        }

        function test_theStyleWritesToATemporarySettingsStore() {
            const file = TestSupport.settingsFile()
            verify(file.indexOf(TestSupport.environment("HOME")) !== 0 || TestSupport.environment("HOME").indexOf("/tmp") === 0,
                   "not the user's own store: " + file)
            // The settings object writes a moment after the change.
            AppStyle.darkModeEnabled = true
            tryVerify(function() { return String(TestSupport.storedSetting("Style/darkModeEnabled")) === "true" }, 3000)
            AppStyle.darkModeEnabled = false
            tryVerify(function() { return String(TestSupport.storedSetting("Style/darkModeEnabled")) === "false" }, 3000)
        }

        function test_theRealTranslatorSwitchesTexts() {
            compare(Translator.defaultLanguage, "en_US")
            compare(qsTrId("button_close"), "Close")
            Translator.loadTranslation("de_DE")
            compare(qsTrId("button_close"), "Schließen")
        }

        // The gallery's screenshots wait for this: a slide has ended when the picture holds
        // still, and one that never ends is told apart, or left out.
        function test_stillPictureWaitsForTheEndOfAnAnimation() {
            slide.start()
            const settled = TestSupport.waitForStillPicture(root, [], 5000)
            verify(settled.still, "the slide ended within the time")
            verify(!slide.running, "no grab taken while the rectangle still moved")
            compare(mover.x, 150)
        }

        function test_stillPictureTellsEndlessChange() {
            blink.start()
            const moving = TestSupport.waitForStillPicture(root, [], 600)
            verify(!moving.still, "a picture that keeps changing is not still")
            verify(moving.waited >= 600)
            compare(TestSupport.waitForStillPicture(root, [mover], 600).still, true, "the changing part left out")
            blink.stop()
        }

        function test_fontLoaderIds() {
            compare(standardFont.name, "Noto Sans Display")
            compare(monoFont.name, "Noto Mono")
            compare(standardFont.status, FontLoader.Ready)
        }
    }
}
