.pragma library

// Creates a page (or any object) whose inputs follow bindings. Qt 6.4 does not bind a
// Qt.binding handed to Component.createObject for a var or object property: a var property
// keeps the function itself and an object property refuses it. So the object is created with
// the plain values and each binding's current value (a required input needs one at creation),
// and every binding is set right after.
//
// values: name -> plain value; bindings: name -> function that gives the value. Returns the
// object, or null when the component could not create it (component.errorString() says why).
function create(component, parent, values, bindings) {
    const initial = Object.assign({}, values)
    const reads = bindings || {}
    for (const name in reads) {
        const value = reads[name]()
        // Nothing to start with: the binding alone sets the property.
        if (value !== undefined)
            initial[name] = value
    }
    const created = component.createObject(parent, initial)
    if (!created)
        return null
    for (const name in reads)
        created[name] = Qt.binding(reads[name])
    return created
}
