// The engine program mok_ovl.
#include "engine/driver/startup.h"

int main(int argc, char** argv) {
  return engine_main(argc, argv);
}
