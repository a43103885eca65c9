import QtQuick
import QtTest
import Kivo.Test
import "../support"

// The clock, arrow and erase-key signs come from the built-in symbol font in every family of
// the interface. The suite runs with a font configuration that knows no font of the machine,
// so without the fallback nothing could draw them.
Item {
    width: 100
    height: 100

    KivoTestCase {
        name: "SymbolFont"

        function test_signsComeFromTheSymbolFont_data() {
            return [
                { tag: "standard", family: standardFont.name },
                { tag: "light", family: standardFontLight.name },
                { tag: "medium", family: standardFontMedium.name },
                { tag: "mono", family: monoFont.name },
            ]
        }

        function test_signsComeFromTheSymbolFont(data) {
            const sources = TestSupport.glyphSources("\u{1F551}\u{1F882}\u232B", data.family)
            compare(sources.length, 3)
            for (let i = 0; i < sources.length; ++i) {
                compare(sources[i].family, "Noto Sans Symbols2", "sign " + i)
                verify(sources[i].hasGlyph, "sign " + i + " has a glyph")
            }
            const letter = TestSupport.glyphSources("K", data.family)
            compare(letter[0].family, data.family, "letters stay in the interface's font")
            verify(letter[0].hasGlyph)
        }
    }
}
