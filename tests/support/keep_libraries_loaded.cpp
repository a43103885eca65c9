// Linked into the programs that start the interface under Xvfb (the start-up probe, the
// interface's test program): no library the process opens is ever unloaded.
//
// The graphics driver that Qt Quick draws through (Mesa's DRI module under Xvfb) keeps small
// allocations in its own static data and is closed as the process ends, before LeakSanitizer
// looks. Once its pages are gone, those allocations count as leaks, and their stacks point
// into a module that no longer exists ("<unknown module>"), so no suppression can name it and
// the run fails on some machines and not on others. With every library kept until the very
// end, memory a driver still holds is reachable as it is in the running program, and whatever
// a system library really loses carries that library's name, which the suppression file can
// match. Leaks of the program's own code are reported as before.
//
// The definition here takes the place of the C library's (and of the sanitizer runtime's
// interceptor, which is a weak alias) for every caller in the process.

#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept
{
    return 0;
}
