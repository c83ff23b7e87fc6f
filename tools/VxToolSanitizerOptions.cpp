// Linked into the content tools of a ThreadSanitizer build (VX_TSAN). The tools run during the build to
// make the content library; the libraries they draw with start threads that the sanitizer does not see
// (Qt's font and picture code), and its reports about them would fail the build. The reports are still
// printed, but they no longer set the tool's exit code: the sanitizer's verdict on the project's code
// comes from the tests.
extern "C" const char* __tsan_default_options() { return "exitcode=0"; }
