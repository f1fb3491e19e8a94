// The software GL driver's threads outlive this suite's tests, and the sanitizer's leak check
// at exit, which stops every thread, can crash on them. This suite runs without the leak check;
// the other suites keep it (the leak check is on by default, so ASAN_OPTIONS must not name
// detect_leaks, which would override this). Without AddressSanitizer nothing reads this.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
