/*
 * Program entry point: passes the command line to runKivoStudio and returns its result.
 */
#include "studio.h"

int main(int argc, char** argv) { return runKivoStudio(argc, argv); }
