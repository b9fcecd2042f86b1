// Where Wine answers otherwise than Windows documents. The Windows trees run
// their tests under Wine, so there a check also takes Wine's answer, named
// beside Windows' at the one place where the two differ; against the subset
// Windows' answer alone holds.
#ifndef TOLVAR_WIN32_WINE_ANSWERS_H
#define TOLVAR_WIN32_WINE_ANSWERS_H

#include <gtest/gtest.h>

namespace win32_test {

#ifdef _WIN32
constexpr bool kRunsUnderWine = true;
#else
constexpr bool kRunsUnderWine = false;
#endif

template <typename T>
testing::AssertionResult isWindowsAnswer(const T& seen, const T& windows, const T& wine)
{
    if (seen == windows || (kRunsUnderWine && seen == wine))
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "answered " << testing::PrintToString(seen) << " where Windows answers "
            << testing::PrintToString(windows);
    if (kRunsUnderWine)
        failure << " and Wine " << testing::PrintToString(wine);
    return failure;
}

} // namespace win32_test

#endif
