// Linked into the content tools of a ThreadSanitizer build (VX_TSAN). The tools run during the build to
// make the content library; the libraries they draw with are not built with the sanitizer and run threads
// of their own (Qt's painting thread pool), whose work it cannot follow. What those libraries do through the
// C library is not checked, and the reports that remain are printed but no longer set the tool's exit code,
// so that they cannot fail the build: the sanitizer's verdict on the project's code comes from the tests.
extern "C" const char* __tsan_default_options() { return "exitcode=0:ignore_noninstrumented_modules=1"; }
