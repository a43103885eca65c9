import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Editor of the Modbus serial settings: baud rate, parity and stop bits in three columns of
// radio buttons, packed into the device's 16-bit communication-settings word:
//   bits 0-1 baud-rate index, bit 8 two stop bits, bits 9-10 parity code (0 none, 2 odd, 3 even).
// Keyboard: Tab moves from column to column (onto the chosen button), the arrow keys choose
// within a column, Space chooses the focused button.
Item {
    id: root

    readonly property int orvanConfig: (details.baudRateIndex & 3) | ((details.stopBitsIndex & 1) << 8)
                                       | ((details.parityValue & 3) << 9)
    readonly property int baudRate: details.baudRateList[details.baudRateIndex] || 0
    readonly property int stopBits: details.stopBitsIndex + 1
    // Three lines for a rich-text label. Parity code 1 is no entry of the editor but may come
    // from a device; it is named by its code.
    readonly property string configName: baudRate + " Baud<br>"
                                         + (details.parityIndex >= 0 ? details.parityList[details.parityIndex]
                                                                     : "Parity " + details.parityValue)
                                         + "<br>" + details.stopBitsList[details.stopBitsIndex]

    // Bits outside the three fields are ignored.
    function setFromOrvanConfig(config) {
        details.baudRateIndex = config & 3
        details.stopBitsIndex = (config >> 8) & 1
        details.parityValue = (config >> 9) & 3
        details.parityIndex = details.parityValueList.indexOf(details.parityValue)
    }

    implicitWidth: columns.implicitWidth
    implicitHeight: columns.implicitHeight

    Item {
        id: details
        objectName: "details"

        readonly property var baudRateList: [9600, 19200, 38400, 57600]
        readonly property var parityList: ["No Parity", "Odd Parity", "Even Parity"]
        readonly property var parityValueList: [0, 2, 3]
        readonly property var stopBitsList: ["1 Stop bit", "2 Stop bits"]
        property int baudRateIndex: 1
        property int parityIndex: 0
        property int parityValue: 0
        property int stopBitsIndex: 0
    }

    // One column of mutually exclusive choices; the chosen one follows currentIndex.
    component RadioColumn: Column {
        id: column

        property alias model: buttons.model
        property string buttonPrefix
        property int currentIndex: -1
        signal chosen(int index)

        function choose(index) {
            if (index < 0 || index >= buttons.count)
                return
            buttons.itemAt(index).forceActiveFocus(Qt.TabFocusReason)
            column.chosen(index)
        }

        Repeater {
            id: buttons

            CustomRadioButton {
                required property int index
                required property var modelData

                objectName: column.buttonPrefix + index
                text: modelData
                autoExclusive: false
                checked: index === column.currentIndex
                // Tab enters a column at its chosen button (the first while none is chosen); the
                // focused one stays in the chain until it loses the focus, as Qt requires.
                activeFocusOnTab: activeFocus || (column.currentIndex >= 0 && column.currentIndex < buttons.count
                                                  ? index === column.currentIndex : index === 0)
                onToggled: {
                    column.chosen(index)
                    checked = Qt.binding(function() { return index === column.currentIndex })
                }
                Keys.onUpPressed: column.choose(index - 1)
                Keys.onDownPressed: column.choose(index + 1)
                Keys.onLeftPressed: column.choose(index - 1)
                Keys.onRightPressed: column.choose(index + 1)
            }
        }
    }

    Row {
        id: columns
        spacing: 2 * AppStyle.standardMargin

        RadioColumn {
            objectName: "baudRateColumn"
            buttonPrefix: "baudRate"
            model: details.baudRateList.map(function(rate) { return rate + " Baud" })
            currentIndex: details.baudRateIndex
            onChosen: function(index) { details.baudRateIndex = index }
        }

        RadioColumn {
            objectName: "parityColumn"
            buttonPrefix: "parity"
            model: details.parityList
            currentIndex: details.parityIndex
            onChosen: function(index) {
                details.parityIndex = index
                details.parityValue = details.parityValueList[index]
            }
        }

        RadioColumn {
            objectName: "stopBitsColumn"
            buttonPrefix: "stopBits"
            model: details.stopBitsList
            currentIndex: details.stopBitsIndex
            onChosen: function(index) { details.stopBitsIndex = index }
        }
    }
}
