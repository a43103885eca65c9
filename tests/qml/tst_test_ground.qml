import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "support"

// The test ground itself: what every interface suite relies on.
Item {
    id: root

    width: 420
    height: 420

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

    // Value rows as the screens show them, for the screenshot check's texts.
    Rectangle {
        id: rowArea
        y: 40
        width: 420
        height: 80
        color: AppStyle.colorBackground
    }
    Component {
        id: valueRow
        TextValueRow { width: 400; label: "Flame signal" }
    }
    // A label with its value just after it, as in the device status screen.
    Component {
        id: labelledValue
        RowLayout {
            property alias value: countDown.text
            TextSecondary { text: "Single-channel count-down" }
            TextValue { id: countDown; objectName: "countDownValue" }
        }
    }

    // What a screenshot's texts take in and leave out.
    Item {
        id: textGround
        objectName: "textGround"
        y: 130
        width: 200
        height: 150

        Text { text: "shown" }
        Text { y: 20; text: "hidden"; visible: false }
        Item { y: 20; visible: false; Text { text: "in a hidden item" } }
        Text { y: 20; text: "transparent"; opacity: 0 }
        Item {
            y: 40
            width: 100
            height: 20
            clip: true
            Text { text: "first line\nsecond line" }
            Text { y: 30; text: "clipped away" }
        }
        Text { x: 250; text: "beside the item" }
        Item { id: clock; y: 60; width: 100; height: 20; Text { text: "12:00:01" } }
        TextInput { id: password; y: 80; text: "secret"; echoMode: TextInput.Password }
        TextEdit { y: 100; text: "edited" }
        Popup {
            id: popup
            x: 120
            y: 10
            Text { text: "in a popup" }
        }
    }

    // A list that keeps the rows it lets go for reuse: they stay in the scene where they last
    // were, not drawn.
    Component {
        id: reusingList
        ListView {
            y: 300
            width: 200
            height: 100
            clip: true
            reuseItems: true
            model: ListModel {}
            delegate: Text { required property string name; height: 20; text: name }
        }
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

        // What the screenshot check compares besides the picture: every text shown in the item
        // (popups over it included), each whole however much of it shows; not those hidden,
        // transparent, clipped away, outside the item or in an excluded part; a password as
        // its mask.
        function test_screenshotTextsAreTheShownOnes() {
            popup.open()
            tryCompare(popup, "opened", true)
            const texts = TestSupport.captureScreen(textGround, [clock]).texts
            popup.close()
            verify(password.displayText !== "secret" && password.displayText.length === 6, password.displayText)
            const expected = ["shown", "first line\nsecond line", password.displayText, "edited", "in a popup"].sort()
            compare(texts.join(" | "), expected.join(" | "))
        }

        // Rows a list has let go are not shown, wherever they were left.
        function test_screenshotTextsLeaveOutRowsAListLetGo() {
            const list = createTemporaryObject(reusingList, root)
            for (let i = 0; i < 5; ++i)
                list.model.append({ name: "row " + i })
            tryCompare(list, "count", 5)
            tryVerify(function() { return list.itemAtIndex(4) !== null })
            compare(TestSupport.captureScreen(list).texts.join(" | "), "row 0 | row 1 | row 2 | row 3 | row 4")
            list.model.remove(2, 3)
            tryCompare(list, "count", 2)
            tryVerify(function() { return list.itemAtIndex(2) === null })
            compare(TestSupport.captureScreen(list).texts.join(" | "), "row 0 | row 1")
        }

        // A value off by one character is a few pixels, in a small or faded font often no more
        // than the picture comparison forgives in a window; the texts beside the picture tell
        // the values apart whatever the renderer.
        function test_aValueOffByOneCharacterFailsTheScreenshotCheck_data() {
            return [
                { tag: "lost minus sign at 13 px", row: valueRow, pixelSize: 13, enabled: true, expected: "-3 mA", shown: "3 mA" },
                { tag: "lost minus sign at 10 px", row: valueRow, pixelSize: 10, enabled: true, expected: "-12.5 mA", shown: "12.5 mA" },
                { tag: "comma for the point in a disabled row", row: valueRow, pixelSize: 0, enabled: false,
                  expected: "0.5 s", shown: "0,5 s" },
                { tag: "full stop after ms", row: labelledValue, pixelSize: 10, enabled: true, expected: "250 ms", shown: "250 ms." },
            ]
        }

        function test_aValueOffByOneCharacterFailsTheScreenshotCheck(data) {
            const row = createTemporaryObject(data.row, rowArea, { enabled: data.enabled, value: data.expected })
            // As the whole interface at a smaller scale: label and value alike.
            if (data.pixelSize > 0)
                for (const part of [row.children[0], row.children[1]])
                    part.font.pixelSize = data.pixelSize
            const reference = TestSupport.captureScreen(rowArea)
            verify(reference.texts.indexOf(data.expected) >= 0, reference.texts.join(" | "))
            const again = TestSupport.compareCaptures(TestSupport.captureScreen(rowArea), reference)
            verify(again.ok, "the same row twice: " + again.message)

            row.value = data.shown
            const changed = TestSupport.compareCaptures(TestSupport.captureScreen(rowArea), reference)
            verify(!changed.ok, data.shown + " passed for " + data.expected + ": " + changed.message)
            verify(!changed.textsMatch, changed.message)
        }

        function test_fontLoaderIds() {
            compare(standardFont.name, "Noto Sans Display")
            compare(monoFont.name, "Noto Mono")
            compare(standardFont.status, FontLoader.Ready)
        }
    }
}
