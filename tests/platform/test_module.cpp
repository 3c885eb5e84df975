// A library loaded by the module tests: one exported function and one hidden one.
extern "C" __attribute__((visibility("default"))) int platform_test_module_answer() {
    return 42;
}

extern "C" int platform_test_module_hidden() {
    return 7;
}
