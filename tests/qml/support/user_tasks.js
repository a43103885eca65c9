.pragma library

// A user-management task as the handler announces it: the same properties with the same
// defaults, none more. fields sets some of them; a name the real task lacks is refused.
function userManagementTask(type, fields) {
    const task = {
        type: type,
        valid: true,
        userManager: null,
        name: "",
        password: "",
        slot: -1,
        isUserAccount: true,
        roles: 0,
        tokens: 0,
        usePassword: true,
        useToken: false,
        requireTwoFactors: false,
        isEnabled: true,
        isLocked: false
    }
    for (const name in fields || {}) {
        if (!(name in task) || name === "type" || name === "valid")
            throw new Error("a user-management task has no settable property " + name)
        task[name] = fields[name]
    }
    return task
}
