// Exports its own function and reaches its dependency's through the loader.
extern "C" int win32_testlib_dep_only(void);

extern "C" __attribute__((visibility("default"))) int win32_testlib_b_answer(void)
{
    return win32_testlib_dep_only() + 1;
}
