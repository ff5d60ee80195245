// Font configuration keeps caches for the life of the process, and the D-Bus
// library the X11 platform plugin loads keeps a connection buffer; the tests
// end without unloading either, and those blocks are not leaks of ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
