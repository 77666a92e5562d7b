// gepfit: symbolic regression by Gene Expression Programming.
#include "app/program.h"
#include "cli/console_view.h"

int main(int argc, char** argv) {
  gepfit::console_view view;
  return gepfit::run_program(argc, argv, {}, view);
}
