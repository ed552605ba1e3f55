// Allocations that libraries keep and the leak checker of the sanitizer build would report; read by it,
// unused otherwise. One definition for the whole test program.
//  - libdbus, which SDL's X11 video opens, keeps one allocation that only dbus_shutdown() frees, and
//    SDL 2.26 never calls it.
//  - libgettextpo keeps a copy of the name of every PO file it reads (the file positions of its
//    messages point at it) that nothing frees: a few dozen bytes per file.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libgettextpo.so\n";
}
