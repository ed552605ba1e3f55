#include "app/Main.h"

// Read by the leak checker of the sanitizer build; unused otherwise. libgettextpo keeps a copy of the
// name of every PO file it reads (the file positions of its messages point at it) that nothing frees:
// a few dozen bytes per file, each time the catalogue is built.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgettextpo.so\n";
}

int main(int argc, char** argv) {
  return fc::app::Main(argc, argv);
}
