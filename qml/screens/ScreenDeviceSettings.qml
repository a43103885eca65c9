import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Kivo.Style
import Kivo.Utils
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// Editor of the device's ordinary settings: its name, the Bluetooth pairing, the Modbus bus
// and the current outputs. Every field has a current (loaded) value and a selected (edited)
// twin; Save is enabled only while some twin differs. Every edit goes to the hub at once;
// Save writes the name first and then the changed settings.
CustomPage {
    id: settingsPage

    objectName: "screenDeviceSettings"
    title: qsTrId("screen_title_device_settings")

    // Inputs, set by the hub from the device's settings (numberOfOutputs last, then
    // isInitialized).
    property int sensorType: 9
    property bool hasBluetooth: false
    property string currentDeviceName: ""
    property int currentModbusAddress: 31
    property int currentModbusComSettings: -1
    property int currentModbusTermination: 1
    property var currentTypeCode: [0, 0]
    property var currentSignalRangeMin: [0, 0]
    property var currentSignalRangeMax: [0, 0]
    property int currentCurrentRange: 0
    property var currentErrorCurrent: [0, 0]
    property var currentErrorCurrentEnabled: [true, true]
    property int numberOfOutputs: 0
    property bool isInitialized: false

    // The edited twins.
    property string newDeviceName: ""
    property int selectedModbusAddress: 31
    property int selectedModbusComSettings: -1
    property int selectedModbusTermination: 1
    property var selectedTypeCode: [0, 0]
    property var selectedSignalRangeMin: [0, 0]
    property var selectedSignalRangeMax: [0, 0]
    property int selectedCurrentRange: 0
    property var selectedErrorCurrent: [0, 0]
    property var selectedErrorCurrentEnabled: [true, true]

    // The output editors by index, each stored there when it is completed.
    property var outputConfig: [null, null]
    readonly property bool canSave: saveButton.enabled

    signal variableTypeCodeChanged(int index, int typeCode)
    signal signalRangeChanged(int index, real rangeMin, real rangeMax)
    signal errorCurrentChanged(int index, int errorCurrent)
    signal errorCurrentEnabledChanged(int index, bool enabled)
    signal bleRemovePairing()
    signal requestDefaultValues()
    signal saveDeviceSettings()
    signal close()

    function copied(list) {
        const copy = []
        for (let i = 0; i < (list ? list.length : 0); ++i)
            copy.push(list[i])
        return copy
    }

    // A list with one entry replaced; the old list is left as it was.
    function withEntry(list, index, value) {
        const copy = copied(list)
        while (copy.length <= index)
            copy.push(undefined)
        copy[index] = value
        return copy
    }

    onCurrentDeviceNameChanged: newDeviceName = currentDeviceName
    onCurrentModbusAddressChanged: selectedModbusAddress = currentModbusAddress
    onCurrentModbusComSettingsChanged: {
        selectedModbusComSettings = currentModbusComSettings
        comSettingsEditor.setFromOrvanConfig(currentModbusComSettings)
        comSettingsRow.value = comSettingsEditor.configName
    }
    onCurrentModbusTerminationChanged: selectedModbusTermination = currentModbusTermination
    onCurrentTypeCodeChanged: selectedTypeCode = copied(currentTypeCode)
    onCurrentSignalRangeMinChanged: selectedSignalRangeMin = copied(currentSignalRangeMin)
    onCurrentSignalRangeMaxChanged: selectedSignalRangeMax = copied(currentSignalRangeMax)
    onCurrentCurrentRangeChanged: selectedCurrentRange = currentCurrentRange
    onCurrentErrorCurrentChanged: selectedErrorCurrent = copied(currentErrorCurrent)
    onCurrentErrorCurrentEnabledChanged: selectedErrorCurrentEnabled = copied(currentErrorCurrentEnabled)

    // Inputs given at creation arrive before the handlers above listen.
    Component.onCompleted: {
        newDeviceName = currentDeviceName
        selectedModbusAddress = currentModbusAddress
        selectedModbusComSettings = currentModbusComSettings
        selectedModbusTermination = currentModbusTermination
        selectedCurrentRange = currentCurrentRange
        selectedTypeCode = copied(currentTypeCode)
        selectedSignalRangeMin = copied(currentSignalRangeMin)
        selectedSignalRangeMax = copied(currentSignalRangeMax)
        selectedErrorCurrent = copied(currentErrorCurrent)
        selectedErrorCurrentEnabled = copied(currentErrorCurrentEnabled)
    }

    function differs(selected, current, index) {
        const a = selected ? selected[index] : undefined
        const b = current ? current[index] : undefined
        return a !== b
    }

    function checkForChanges() {
        let changed = newDeviceName !== currentDeviceName
            || selectedModbusAddress !== currentModbusAddress
            || selectedModbusComSettings !== currentModbusComSettings
            || selectedModbusTermination !== currentModbusTermination
            || selectedCurrentRange !== currentCurrentRange
        for (let i = 0; i < 2 && !changed; ++i) {
            changed = differs(selectedTypeCode, currentTypeCode, i)
                || differs(selectedSignalRangeMin, currentSignalRangeMin, i)
                || differs(selectedSignalRangeMax, currentSignalRangeMax, i)
                || differs(selectedErrorCurrent, currentErrorCurrent, i)
                || differs(selectedErrorCurrentEnabled, currentErrorCurrentEnabled, i)
        }
        saveButton.enabled = changed
    }

    // The defaults the hub has already made its edited record. The name stays.
    function resetToDefaults(task) {
        selectFrom(task)
    }

    // What the device holds after a save, saved or refused: the current values and their
    // twins, the name included, so that nothing shows a value the device does not hold.
    function showDeviceSettings(task) {
        const values = valuesOf(task)
        currentModbusAddress = values.address
        currentModbusComSettings = values.comSettings
        currentModbusTermination = values.termination
        currentCurrentRange = values.currentRange
        currentTypeCode = values.typeCodes
        currentSignalRangeMin = values.rangeMins
        currentSignalRangeMax = values.rangeMaxs
        currentErrorCurrent = values.errorCurrents
        currentErrorCurrentEnabled = values.errorCurrentsEnabled
        newDeviceName = currentDeviceName
        selectFrom(task)
    }

    function valuesOf(task) {
        const values = {
            address: task.modbusAddress(), comSettings: task.modbusComSettings(),
            termination: task.modbusTermination(), currentRange: task.currentRange(),
            typeCodes: [], rangeMins: [], rangeMaxs: [], errorCurrents: [], errorCurrentsEnabled: []
        }
        for (let i = 0; i < task.numberOfOutputs(); ++i) {
            values.typeCodes.push(task.outputVariable(i))
            values.rangeMins.push(task.outputRangeMin(i))
            values.rangeMaxs.push(task.outputRangeMax(i))
            values.errorCurrents.push(task.outputErrorCurrent(i))
            values.errorCurrentsEnabled.push(task.outputErrorCurrentEnabled(i))
        }
        return values
    }

    // The task's values into the edited twins and the output editors.
    function selectFrom(task) {
        const values = valuesOf(task)
        selectedModbusAddress = values.address
        selectedModbusComSettings = values.comSettings
        selectedModbusTermination = values.termination
        comSettingsEditor.setFromOrvanConfig(selectedModbusComSettings)
        comSettingsRow.value = comSettingsEditor.configName

        selectedCurrentRange = values.currentRange
        selectedTypeCode = values.typeCodes
        selectedSignalRangeMin = values.rangeMins
        selectedSignalRangeMax = values.rangeMaxs
        selectedErrorCurrent = values.errorCurrents
        selectedErrorCurrentEnabled = values.errorCurrentsEnabled

        for (let j = 0; j < 2; ++j) {
            const editor = outputConfig[j]
            if (editor && j < values.typeCodes.length)
                editor.load(values.typeCodes[j], values.rangeMins[j], values.rangeMaxs[j], values.errorCurrents[j],
                            values.errorCurrentsEnabled[j])
        }
        checkForChanges()
    }

    header: Rectangle {
        objectName: "deviceSettingsHeader"
        height: AppStyle.standardButtonHeight
        color: AppStyle.colorPrimary

        CustomToolBar {
            objectName: "deviceSettingsToolBar"
            anchors.fill: parent
            buttonModel: ObjectModel {
                CustomToolButton {
                    objectName: "resetButton"
                    icon.source: "qrc:/img/reset.svg"
                    text: qsTrId("toolbutton_reset")
                    onClicked: settingsPage.requestDefaultValues()
                }
            }
        }
    }

    footer: CustomButton {
        id: saveButton
        objectName: "saveButton"
        width: settingsPage.width
        icon.source: "qrc:/img/save.svg"
        text: qsTrId("button_save")
        enabled: false
        onClicked: settingsPage.saveDeviceSettings()
    }

    CustomScrollView {
        id: scrollView
        objectName: "deviceSettingsScrollView"
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            objectName: "deviceSettingsColumn"
            width: scrollView ? scrollView.availableWidth : 0
            spacing: AppStyle.standardMargin / 2

            SeparatorText {
                objectName: "connectionSettingsCaption"
                width: parent.width
                text: qsTrId("label_connection_settings")
            }

            KeyValueAction {
                objectName: "deviceNameRow"
                width: parent.width
                key: qsTrId("label_device_name")
                value: settingsPage.newDeviceName
                toolIcon: "qrc:/img/edit.svg"
                onTriggered: {
                    renameDialog.name = settingsPage.newDeviceName
                    renameDialog.open()
                }
            }

            KeyValueAction {
                objectName: "removePairingRow"
                width: parent.width
                visible: settingsPage.hasBluetooth
                key: qsTrId("label_remove_ble_pairing")
                value: ""
                toolIcon: "qrc:/img/ble_pairing_remove.svg"
                onTriggered: settingsPage.bleRemovePairing()
            }

            SeparatorText {
                objectName: "busSettingsCaption"
                width: parent.width
                text: qsTrId("label_bus_settings")
            }

            KeyValueAction {
                id: addressRow
                objectName: "modbusAddressRow"
                width: parent.width
                key: qsTrId("label_modbus_address")
                value: String(settingsPage.selectedModbusAddress)
                toolIcon: "qrc:/img/edit.svg"
                editor: CustomSpinBox {
                    id: addressEditor
                    objectName: "modbusAddressEditor"
                    width: 200
                    from: 1
                    to: 247
                }
                onTriggered: {
                    addressEditor.value = settingsPage.selectedModbusAddress
                    openEditor()
                }
                onEditorAccepted: {
                    settingsPage.selectedModbusAddress = addressEditor.value
                    closeEditor()
                    settingsPage.checkForChanges()
                }
                onEditorCanceled: closeEditor()
            }

            KeyValueAction {
                id: comSettingsRow
                objectName: "modbusComSettingsRow"
                width: parent.width
                key: qsTrId("label_modbus_com_settings")
                value: comSettingsEditor.configName
                toolIcon: "qrc:/img/edit.svg"
                editor: SerialPortConfigurator {
                    id: comSettingsEditor
                    objectName: "modbusComSettingsEditor"
                }
                onTriggered: {
                    comSettingsEditor.setFromOrvanConfig(settingsPage.selectedModbusComSettings)
                    openEditor()
                }
                onEditorAccepted: {
                    settingsPage.selectedModbusComSettings = comSettingsEditor.orvanConfig
                    value = comSettingsEditor.configName
                    closeEditor()
                    settingsPage.checkForChanges()
                }
                // The editor holds the chosen values until the next opening loads it again; the
                // row keeps showing the selected word.
                onEditorCanceled: {
                    comSettingsEditor.setFromOrvanConfig(settingsPage.selectedModbusComSettings)
                    value = comSettingsEditor.configName
                    closeEditor()
                }
            }

            KeyValueAction {
                objectName: "modbusTerminationRow"
                width: parent.width
                key: qsTrId("label_modbus_termination")
                value: settingsPage.selectedModbusTermination === 1 ? qsTrId("label_state_on") : qsTrId("label_state_off")
                toolIcon: "qrc:/img/edit.svg"
                editor: CustomSwitch {
                    id: terminationEditor
                    objectName: "modbusTerminationEditor"
                    text: checked ? qsTrId("label_state_on") : qsTrId("label_state_off")
                }
                onTriggered: {
                    terminationEditor.checked = settingsPage.selectedModbusTermination === 1
                    openEditor()
                }
                onEditorAccepted: {
                    settingsPage.selectedModbusTermination = terminationEditor.checked ? 1 : 0
                    closeEditor()
                    settingsPage.checkForChanges()
                }
                onEditorCanceled: closeEditor()
            }

            SeparatorText {
                objectName: "currentOutputCaption"
                width: parent.width
                text: qsTrId("label_current_output_settings")
            }

            TextSecondary {
                objectName: "currentRangeCaption"
                width: parent.width
                text: qsTrId("label_current_output_range")
            }

            Repeater {
                objectName: "currentRangeButtons"
                model: [
                    { range: OutputConfig.Range4to20mA, text: "4 mA - 20 mA", name: "currentRange4to20" },
                    { range: OutputConfig.Range0to20mA, text: "0 mA - 20 mA", name: "currentRange0to20" }
                ]

                CustomRadioButton {
                    required property var modelData
                    objectName: modelData.name
                    width: parent ? parent.width : 0
                    text: modelData.text
                    checked: settingsPage.selectedCurrentRange === modelData.range
                    onToggled: {
                        if (!checked)
                            return
                        settingsPage.selectedCurrentRange = modelData.range
                        settingsPage.checkForChanges()
                    }
                }
            }

            CustomTabBar {
                id: outputTabs
                objectName: "outputTabBar"
                width: parent.width
                visible: settingsPage.numberOfOutputs > 1
                currentIndex: outputSwipe.currentIndex

                Repeater {
                    model: settingsPage.numberOfOutputs > 1 ? settingsPage.numberOfOutputs : 0

                    CustomTabButton {
                        required property int index
                        objectName: "outputTab" + index
                        text: qsTrId("tab_button_output_number", index + 1)
                    }
                }
            }

            SwipeView {
                id: outputSwipe
                objectName: "outputSwipe"
                width: parent.width
                height: currentItem ? currentItem.implicitHeight : 0
                clip: true
                interactive: settingsPage.numberOfOutputs > 1
                currentIndex: outputTabs.currentIndex

                Repeater {
                    objectName: "outputEditors"
                    model: settingsPage.numberOfOutputs

                    OutputConfig {
                        id: editor

                        required property int index
                        // Loaded values are taken without being handed on as edits.
                        property bool loading: true

                        // Fills the editor. Choosing the evaluated signal sets its fixed scale,
                        // but a range loaded with it is shown as the device holds it.
                        function load(typeCode, rangeMin, rangeMax, errorCurrent, errorEnabled) {
                            loading = true
                            variableTypeCode = typeCode
                            signalRangeMax = Math.max(rangeMax, signalRangeMin)
                            signalRangeMin = rangeMin
                            signalRangeMax = rangeMax
                            errorCurrentValue = errorCurrent
                            errorCurrentEnabled = errorEnabled
                            loading = false
                        }

                        objectName: "outputConfig" + index
                        width: outputSwipe.width
                        sensorType: settingsPage.sensorType
                        currentRange: settingsPage.selectedCurrentRange

                        Component.onCompleted: {
                            load(settingsPage.selectedTypeCode[index], settingsPage.selectedSignalRangeMin[index],
                                 settingsPage.selectedSignalRangeMax[index], settingsPage.selectedErrorCurrent[index],
                                 settingsPage.selectedErrorCurrentEnabled[index])
                            settingsPage.outputConfig = settingsPage.withEntry(settingsPage.outputConfig, index, editor)
                        }
                        Component.onDestruction: {
                            if (settingsPage && settingsPage.outputConfig[index] === editor)
                                settingsPage.outputConfig = settingsPage.withEntry(settingsPage.outputConfig, index, null)
                        }

                        onVariableTypeCodeChanged: {
                            if (loading)
                                return
                            edited = true
                            settingsPage.selectedTypeCode = settingsPage.withEntry(settingsPage.selectedTypeCode, index, variableTypeCode)
                            settingsPage.variableTypeCodeChanged(index, variableTypeCode)
                            settingsPage.checkForChanges()
                        }
                        onSignalRangeMinChanged: rangeEdited()
                        onSignalRangeMaxChanged: rangeEdited()
                        function rangeEdited() {
                            if (loading)
                                return
                            settingsPage.selectedSignalRangeMin = settingsPage.withEntry(settingsPage.selectedSignalRangeMin, index, signalRangeMin)
                            settingsPage.selectedSignalRangeMax = settingsPage.withEntry(settingsPage.selectedSignalRangeMax, index, signalRangeMax)
                            settingsPage.signalRangeChanged(index, signalRangeMin, signalRangeMax)
                            settingsPage.checkForChanges()
                        }
                        onErrorCurrentValueChanged: {
                            if (loading)
                                return
                            const value = Math.round(errorCurrentValue)
                            settingsPage.selectedErrorCurrent = settingsPage.withEntry(settingsPage.selectedErrorCurrent, index, value)
                            settingsPage.errorCurrentChanged(index, value)
                            settingsPage.checkForChanges()
                        }
                        onErrorCurrentEnabledChanged: {
                            if (loading)
                                return
                            edited = true
                            settingsPage.selectedErrorCurrentEnabled = settingsPage.withEntry(settingsPage.selectedErrorCurrentEnabled, index, errorCurrentEnabled)
                            settingsPage.errorCurrentEnabledChanged(index, errorCurrentEnabled)
                            settingsPage.checkForChanges()
                        }
                        // A part that the user's choice opens below (the signal range, the
                        // error current) is brought into view; the first layout is no choice.
                        property bool edited: false
                        onHeightChanged: {
                            if (settingsPage && settingsPage.isInitialized && edited)
                                scrollView.scrollDown()
                        }
                    }
                }
            }
        }
    }

    CustomDialog {
        id: renameDialog
        objectName: "renameDialog"

        property alias name: nameField.text

        parent: Overlay.overlay
        dialogTitle: qsTrId("title_rename_device")
        acceptButtonText: qsTrId("button_apply")
        acceptButtonIcon: "qrc:/img/agree.svg"
        acceptButtonEnabled: nameField.acceptableInput
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        rejectButtonVisible: true

        onOpened: nameField.forceActiveFocus()
        onAccepted: {
            settingsPage.newDeviceName = nameField.text
            settingsPage.checkForChanges()
        }

        ColumnLayout {
            width: parent.width * 0.8
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "renameIntroduction"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("first_connect_introduction")
            }

            CustomTextField {
                id: nameField
                objectName: "renameField"
                Layout.fillWidth: true
                placeholderText: qsTrId("placeholder_custom_name")
                // The device keeps the name in 17 bytes of UTF-8.
                validator: Utf8LengthValidator {
                    min: 1
                    max: 17
                }
                onActiveFocusChanged: {
                    if (activeFocus)
                        selectAll()
                }
                Keys.onReturnPressed: {
                    if (acceptableInput)
                        renameDialog.accept()
                }
                Keys.onEnterPressed: {
                    if (acceptableInput)
                        renameDialog.accept()
                }
            }
        }
    }
}
