// A library that exports one function, loaded from many folders.
extern "C" __attribute__((visibility("default"))) int win32_testlib_a_answer(void)
{
    return 42;
}
