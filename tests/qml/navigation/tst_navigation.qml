import QtQuick
import QtQuick.Controls
import QtTest
import "qrc:/simple_controls"
import "qrc:/navigation"
import "../support"

// The page stack with forward history: stepping back and forth keeps the pages, pushing
// destroys what forward could reach, and the pages' say in leaving.
Item {
    id: root

    width: 500
    height: 650

    // Names of the pages destroyed so far, in order.
    property var destroyedPages: []

    Component {
        id: navigation
        StackViewNavigation {
            objectName: "navigation"
            anchors.fill: parent
        }
    }

    // A page that counts the stack's calls. leaveAnswer is what beforeLeave() returns;
    // "nothing" returns nothing and "throw" fails with an error.
    Component {
        id: countedPage
        CustomPage {
            property string name: ""
            property var leaveAnswer: true
            property int askedCount: 0
            property int enteredCount: 0
            property int leftCount: 0
            property string typedText: ""

            function beforeLeave() {
                ++askedCount
                if (leaveAnswer === "nothing")
                    return
                if (leaveAnswer === "throw")
                    throw new Error("refused by failing")
                return leaveAnswer
            }
            function onEntered() { ++enteredCount }
            function onLeave() { ++leftCount }

            objectName: "page" + name
            Component.onDestruction: root.destroyedPages.push(name)
        }
    }

    // A page that knows nothing of the stack.
    Component {
        id: plainPage
        Item {
            property string name: ""
            objectName: "plainPage" + name
            Component.onDestruction: root.destroyedPages.push(name)
        }
    }

    KivoTestCase {
        name: "Navigation"

        function init() {
            root.destroyedPages = []
        }

        function makeNavigation(properties) {
            return createTemporaryObject(navigation, root, properties || {})
        }

        // Pages are owned by the caller (the stage), as in the program.
        function makePage(name, properties) {
            const p = properties || {}
            p.name = name
            return createTemporaryObject(countedPage, root, p)
        }

        function destroyedSorted() {
            return root.destroyedPages.slice().sort()
        }

        // The pages the stack reports coming into view ("+A") and going out of it ("-A"), in order.
        function watchViews(nav) {
            const seen = []
            nav.pageEntered.connect(function(page) { seen.push("+" + page.name) })
            nav.pageLeft.connect(function(page) { seen.push("-" + page.name) })
            return seen
        }

        function test_abcScenario() {
            const nav = makeNavigation()
            const pages = { A: makePage("A"), B: makePage("B"), C: makePage("C"), D: makePage("D") }
            const views = watchViews(nav)
            const steps = [
                { step: "push A", run: function() { nav.push(pages.A) }, depth: 1, current: "A", forward: false },
                { step: "push B", run: function() { nav.push(pages.B) }, depth: 2, current: "B", forward: false },
                { step: "push C", run: function() { nav.push(pages.C) }, depth: 3, current: "C", forward: false },
                { step: "back from C", run: function() { nav.goBackward() }, depth: 2, current: "B", forward: true },
                { step: "forward to C", run: function() { nav.goForward() }, depth: 3, current: "C", forward: false },
                { step: "back from C again", run: function() { nav.goBackward() }, depth: 2, current: "B", forward: true },
                { step: "back from B", run: function() { nav.goBackward() }, depth: 1, current: "A", forward: true },
                { step: "push D", run: function() { nav.push(pages.D) }, depth: 2, current: "D", forward: false },
            ]
            for (const s of steps) {
                s.run()
                compare(nav.depth, s.depth, s.step + ": depth")
                compare(nav.currentItem, pages[s.current], s.step + ": current page")
                compare(nav.canGoForward, s.forward, s.step + ": canGoForward")
                compare(nav.canGoBackward, s.depth > 1, s.step + ": canGoBackward")
            }
            compare(views, ["+A", "+B", "+C", "-C", "+C", "-C", "-B", "+D"])
            // Calls each page received on the way.
            compare(pages.C.enteredCount, 2, "C entered by push and by forward")
            compare(pages.C.leftCount, 2)
            compare(pages.B.enteredCount, 1)
            compare(pages.B.leftCount, 1)
            compare(pages.A.leftCount, 0)
            for (const n of ["A", "B", "C", "D"])
                compare(pages[n].stackView, nav, n + " knows its stack")
            // The push destroyed the two pages forward could reach, and nothing else.
            tryVerify(function() { return root.destroyedPages.length === 2 }, 10000)
            compare(destroyedSorted(), ["B", "C"])
            verify(pages.A !== null && pages.D !== null)
        }

        function test_beforeLeave_data() {
            const answers = [
                { answer: true, leaves: true },
                { answer: false, leaves: false },
                { answer: "nothing", leaves: false },
                { answer: 1, leaves: false },
                { answer: "yes", leaves: false },
                { answer: "throw", leaves: true },
            ]
            const rows = []
            for (const operation of ["goBackward", "pop"]) {
                for (const a of answers)
                    rows.push({ tag: operation + " " + a.answer, operation: operation, answer: a.answer, leaves: a.leaves })
            }
            return rows
        }

        function test_beforeLeave(data) {
            const bottom = makePage("A")
            const top = makePage("B", { leaveAnswer: data.answer })
            const nav = makeNavigation({ initialItem: bottom })
            nav.push(top)
            nav[data.operation]()
            compare(top.askedCount, 1, "asked once")
            compare(nav.depth, data.leaves ? 1 : 2)
            compare(nav.currentItem, data.leaves ? bottom : top)
            compare(top.leftCount, data.leaves ? 1 : 0, "onLeave only when it left")
            // Only stepping back keeps the page for forward.
            compare(nav.canGoForward, data.leaves && data.operation === "goBackward")
        }

        function test_popReleasesThePageWithoutDestroyingIt() {
            const bottom = makePage("A")
            const top = makePage("B")
            const nav = makeNavigation({ initialItem: bottom })
            nav.push(top)
            nav.pop()
            compare(nav.depth, 1)
            compare(top.leftCount, 1)
            verify(!nav.canGoForward)
            wait(50)
            compare(root.destroyedPages, [], "the owner still holds the page")
            verify(top !== null)
        }

        function test_clearAtDepthFour() {
            const bottom = makePage("A")
            const nav = makeNavigation({ initialItem: bottom })
            for (const n of ["B", "C", "D", "E"])
                nav.push(makePage(n))
            nav.goBackward()
            compare(nav.depth, 4)
            verify(nav.canGoForward)
            const views = watchViews(nav)
            nav.clear()
            compare(nav.depth, 1)
            compare(nav.currentItem, bottom)
            verify(!nav.canGoForward, "history emptied")
            // The pages taken off the stack went out of view; the one already left is not told again.
            compare(views, ["-D", "-C", "-B"])
            tryVerify(function() { return root.destroyedPages.length === 4 }, 10000)
            compare(destroyedSorted(), ["B", "C", "D", "E"])
            verify(bottom.visible, "the bottom page is shown")
        }

        function test_goForwardReturnsTheSamePageWithItsState() {
            const nav = makeNavigation({ initialItem: makePage("A") })
            const page = makePage("B")
            nav.push(page)
            page.typedText = "entered by the user"
            nav.goBackward()
            verify(!page.visible, "a page in the history is not shown")
            nav.goForward()
            compare(nav.currentItem, page)
            compare(page.typedText, "entered by the user")
            compare(page.enteredCount, 2)
            const stack = findChild(nav, "navigationStackView")
            tryCompare(stack, "busy", false, 10000)
            verify(page.visible, "shown after the transition")
            // Quick back and forth leaves the page shown too.
            for (let i = 0; i < 3; ++i) {
                nav.goBackward()
                nav.goForward()
            }
            tryCompare(stack, "busy", false, 10000)
            compare(nav.currentItem, page)
            verify(page.visible)
            compare(root.destroyedPages, [])
        }

        function test_bottomPage_data() {
            return [
                { tag: "instance", asComponent: false },
                { tag: "component", asComponent: true },
            ]
        }

        function test_bottomPage(data) {
            const nav = makeNavigation({ initialItem: data.asComponent ? countedPage : makePage("A") })
            const bottom = nav.currentItem
            verify(bottom !== null)
            compare(bottom.stackView, undefined, "no stackView")
            compare(bottom.enteredCount, 0, "no onEntered")
            nav.push(makePage("B"))
            nav.goBackward()
            compare(bottom.enteredCount, 0, "stepping back onto it calls nothing either")
        }

        function test_nothingToStepTo() {
            const bottom = makePage("A")
            const nav = makeNavigation({ initialItem: bottom })
            nav.goBackward()
            nav.pop()
            nav.goForward()
            compare(nav.depth, 1)
            compare(nav.currentItem, bottom)
            verify(!nav.canGoForward)
            compare(bottom.leftCount, 0)
            compare(bottom.askedCount, 0, "the bottom page is never asked")
            nav.push(null)
            compare(nav.depth, 1)
        }

        function test_pagesWithoutTheContract() {
            const nav = makeNavigation({ initialItem: createTemporaryObject(plainPage, root, { name: "A" }) })
            const page = createTemporaryObject(plainPage, root, { name: "B" })
            nav.push(page)
            compare(nav.depth, 2)
            nav.goBackward()
            compare(nav.depth, 1)
            verify(nav.canGoForward)
            nav.goForward()
            compare(nav.currentItem, page)
            nav.pop()
            compare(nav.depth, 1)
            nav.push(page)
            nav.clear()
            tryVerify(function() { return root.destroyedPages.length === 1 }, 10000)
        }

        function test_replaceKeepsTheHistoryAndCallsNothing() {
            const nav = makeNavigation({ initialItem: makePage("A") })
            const b = makePage("B")
            const c = makePage("C")
            const replacement = makePage("R")
            nav.push(b)
            nav.push(c)
            nav.goBackward()
            nav.replace(replacement)
            compare(nav.depth, 2)
            compare(nav.currentItem, replacement)
            verify(nav.canGoForward)
            compare(replacement.stackView, undefined)
            compare(replacement.enteredCount, 0)
        }

        // A page that refused may leave on its own once it is ready.
        function test_pageLeavesByItself() {
            const nav = makeNavigation({ initialItem: makePage("A") })
            const recording = makePage("B", { leaveAnswer: false })
            nav.push(recording)
            nav.goBackward()
            compare(nav.depth, 2)
            recording.leaveAnswer = true
            recording.stackView.goBackward()
            compare(nav.depth, 1)
            verify(nav.canGoForward)
        }
    }
}
