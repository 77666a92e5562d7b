// gepfit: symbolic regression by Gene Expression Programming.
#include "cli/program.h"

int main(int argc, char** argv) { return gepfit::run_program(argc, argv); }
