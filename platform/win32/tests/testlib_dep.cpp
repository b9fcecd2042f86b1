// The dependency of the second test library: the only one exporting this name.
extern "C" __attribute__((visibility("default"))) int win32_testlib_dep_only(void)
{
    return 7;
}
