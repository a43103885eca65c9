// A stand-in for a graphics driver, for the start-up test: a module that keeps memory in its
// own static data until it is unloaded, as Mesa's drivers do. The probe opens it, has it
// allocate, and closes it again; LeakSanitizer must not count that memory against the
// program (see tests/support/keep_libraries_loaded.cpp).

#include <cstdlib>

namespace {
void* kept = nullptr;
}

extern "C" __attribute__((visibility("default"))) void kivo_driver_stand_in_allocate()
{
    kept = std::realloc(kept, 128);
}
