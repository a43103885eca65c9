import QtQml

QtObject {
    property int broken: NoSuchType {}
}
