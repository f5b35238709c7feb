# The environment of tests that run the real programs under the sanitizers:
# LeakSanitizer ignores the leaks of system libraries listed in the
# suppressions file, and says nothing about them.
set(DOROMOKA_SANITIZER_ENV
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan-suppressions.txt:print_suppressions=0")
