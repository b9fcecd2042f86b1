/*
 * Sorts the words after the verb into options and bare arguments, then answers lookups from the
 * stored lists. parse appends to options_ and positional_, and the lookups scan options_ in the
 * order given, so a repeated option keeps all its values. The two number parsers stand apart: they
 * write to their target only when the whole text converts and the result lies in range.
 */
#include "Arguments.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tolvarhost {

namespace {

bool listed(const std::vector<std::string>& list, const std::string& word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

} // namespace

bool Arguments::parse(const std::vector<std::string>& words, const std::vector<std::string>& withValue,
                      const std::vector<std::string>& flags, std::string* error)
{
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const std::string& word = words[i];
        if (word.rfind("--", 0) != 0)
        {
            positional_.push_back(word);
            continue;
        }
        if (listed(withValue, word))
        {
            if (i + 1 >= words.size())
            {
                *error = word + " needs a value";
                return false;
            }
            // The next word is taken as it stands, even one that starts with "--", and the
            // increment keeps it from being read again as an option.
            options_.emplace_back(word, words[++i]);
        }
        else if (listed(flags, word))
            options_.emplace_back(word, "");
        else
        {
            *error = "unknown option " + word;
            return false;
        }
    }
    return true;
}

bool Arguments::has(const std::string& option) const
{
    for (const auto& entry : options_)
        if (entry.first == option)
            return true;
    return false;
}

std::string Arguments::value(const std::string& option, const std::string& fallback) const
{
    // The search runs to the end instead of stopping at a match, so a later value replaces an
    // earlier one.
    std::string found = fallback;
    for (const auto& entry : options_)
        if (entry.first == option)
            found = entry.second;
    return found;
}

std::vector<std::string> Arguments::values(const std::string& option) const
{
    std::vector<std::string> found;
    for (const auto& entry : options_)
        if (entry.first == option)
            found.push_back(entry.second);
    return found;
}

bool parseInteger(const std::string& text, long low, long high, long* value)
{
    if (text.empty())
        return false;
    // strtol reports overflow through errno but leaves it alone on success, so an old error must
    // be cleared first.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

bool parseNumber(const std::string& text, double low, double high, double* value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // strtod also accepts "nan" and "inf", and NaN would pass both range comparisons, hence the
    // test for a finite value.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

} // namespace tolvarhost
