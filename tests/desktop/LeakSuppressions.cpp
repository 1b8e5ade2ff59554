// Leaks of system libraries that LeakSanitizer would otherwise report for the window tests:
// D-Bus keeps process-wide allocations that only dbus_shutdown() frees, and SDL never calls it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
