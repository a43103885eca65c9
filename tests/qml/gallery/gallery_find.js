.pragma library

// The first object at or below item whose objectName is name, or null. It looks through child
// items, a control's or popup's content item and an item's other objects (timers, created
// objects) alike, so a gallery page need not know where a part hangs.
function named(item, name) {
    const seen = new Set()
    const visit = function(object) {
        if (!object || seen.has(object))
            return null
        seen.add(object)
        if (object.objectName === name)
            return object
        const below = [object.contentItem].concat(Array.from(object.data || object.children || []))
        for (const next of below) {
            const found = visit(next)
            if (found)
                return found
        }
        return null
    }
    return visit(item)
}
