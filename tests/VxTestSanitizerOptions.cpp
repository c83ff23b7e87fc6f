// Linked into every test of a ThreadSanitizer build (VX_TSAN), and into the server program that the tests
// start. The libraries the project uses are not built with the sanitizer, and some work with memory in
// threads of their own in ways it cannot follow: FluidSynth frees an unloaded SoundFont later from its timer
// thread, its OpenMP runtime hands blocks between its workers, cpp-httplib builds its patterns once for all
// its threads. What such a library does through the C library (allocation, string functions) is not
// checked; every access of the project's own code stays checked, also when a library's thread calls it (the
// audio callback, a request's handler).
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
