// Font configuration keeps caches for the life of the process, and the tests
// end without unloading it; those blocks are not leaks of ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
