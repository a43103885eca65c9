import QtQuick
import "stages"

// The interface itself: the main stage and the four fonts whose loader ids every text
// control reads through the context chain.
Item {
    id: mainWindowContent

    function init() {
        stageMain.init()
    }

    FontLoader {
        id: standardFont
        source: "qrc:/font/NotoSansDisplay-Regular.ttf"
        onStatusChanged: {
            console.log("standardFont status changed")
            if (status === FontLoader.Ready)
                console.log("noto loaded")
            else if (status === FontLoader.Error)
                console.log("noto error")
        }
    }

    FontLoader {
        id: standardFontLight
        source: "qrc:/font/NotoSansDisplay-Light.ttf"
        onStatusChanged: {
            console.log("standardFont status changed")
            if (status === FontLoader.Ready)
                console.log("noto loaded")
            else if (status === FontLoader.Error)
                console.log("noto error")
        }
    }

    FontLoader {
        id: standardFontMedium
        source: "qrc:/font/NotoSansDisplay-Medium.ttf"
        onStatusChanged: {
            console.log("standardFont status changed")
            if (status === FontLoader.Ready)
                console.log("noto loaded")
            else if (status === FontLoader.Error)
                console.log("noto error")
        }
    }

    FontLoader {
        id: monoFont
        source: "qrc:/font/NotoMono-Regular.ttf"
        onStatusChanged: {
            console.log("monoFont status changed")
            if (status === FontLoader.Ready)
                console.log("noto mono loaded")
            else if (status === FontLoader.Error)
                console.log("noto mono error")
        }
    }

    StageMain {
        id: stageMain
        anchors.fill: parent
        anchors.margins: 0
        // The licence agreement was declined.
        onExitRequested: Qt.quit()
    }
}
