/* Gives the shared precompiled header a C variant, for C sources of the test programs. */
