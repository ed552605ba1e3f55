// Allocations that libraries keep and the leak checker of the sanitizer build would report; read by it,
// unused otherwise. One definition for the whole test program.
//  - libdbus, which SDL's X11 video opens, keeps one allocation that only dbus_shutdown() frees, and
//    SDL 2.26 never calls it.
//  - libgettextpo loses a few bytes of the strings it was reading when it recovers from a syntax error
//    (the broken PO files of the catalogue tests).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libgettextpo.so\n";
}
