// The software GL driver's threads outlive this suite's tests, and the sanitizer's leak check
// at exit, which stops every thread, can crash on them. This suite runs without the leak check;
// the other suites keep it. (Without AddressSanitizer nothing reads this.)
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
