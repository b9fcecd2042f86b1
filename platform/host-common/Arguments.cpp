/*
 * Sorts the command-line words into options and positional words, then reads option texts as
 * numbers or control values. parse fills options_ and positional_, which the lookups scan in the
 * order the words came, so parse has to run first. The number readers share plainDecimal, which
 * checks the spelling before the C library converts the text. looksNumeric tells parseSetValue
 * whether a text is a number to range-check or a text to pass on.
 */
#include "Arguments.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tolvarhost {

namespace {

bool listed(const std::vector<std::string>& list, const std::string& word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Digits with at most one sign in front: what a user types as a number.
// strtol and strtod would also take leading blanks, hexadecimal and the
// words "nan" and "inf".
bool plainDecimal(const std::string& text, bool fraction)
{
    // Skips one leading sign, so "-5" is scanned from its digit and "+-5" fails on the second
    // sign.
    std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    bool digits = false, point = false, exponent = false;
    for (; at < text.size(); ++at)
    {
        const char c = text[at];
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits = true;
        else if (fraction && c == '.' && !point && !exponent)
            point = true;
        else if (fraction && (c == 'e' || c == 'E') && digits && !exponent)
        {
            exponent = true;
            // The exponent needs digits of its own: "1e5" passes, while "1e" and "1e+" end with
            // digits still false and are refused.
            digits = false;
            if (at + 1 < text.size() && (text[at + 1] == '+' || text[at + 1] == '-'))
                ++at;
        }
        else
            return false;
    }
    // An empty text, a lone sign or a lone point has no digit and is refused. With fraction set,
    // "5." and ".5" both pass.
    return digits;
}

} // namespace

bool Arguments::parse(const std::vector<std::string>& words, const std::vector<std::string>& withValue,
                      const std::vector<std::string>& flags, std::string* error)
{
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const std::string& word = words[i];
        // rfind from position 0 can match only at the start, which makes this a prefix test. A
        // word with a single dash, such as "-3", counts as positional.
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
            // Takes the next word as it is, even one that starts with "--"; the increment keeps
            // the loop from reading it a second time as an option.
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

// A flag is stored with an empty value, so asking for a given flag returns "" and not the
// fallback.
std::string Arguments::value(const std::string& option, const std::string& fallback) const
{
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
    if (!plainDecimal(text, false))
        return false;
    // strtol reports overflow through errno and leaves errno alone on success, so an old error has
    // to be cleared first.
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
    if (!plainDecimal(text, true))
        return false;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // "1e999" has a valid spelling but overflows, which sets errno. The range test alone would not
    // stop a NaN, since its comparisons are false.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

bool looksNumeric(const std::string& text)
{
    if (plainDecimal(text, true))
        return true;
    // strtod's words for values that are no number a control can hold.
    std::string word;
    for (char c : text)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!word.empty() && (word[0] == '+' || word[0] == '-'))
        word.erase(0, 1);
    return word == "nan" || word == "inf" || word == "infinity";
}

bool splitAssignment(const std::string& assignment, std::string* id, std::string* value, std::string* error)
{
    // Splits at the first equals sign, so "a=b=c" gives the id "a" and the value "b=c".
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
    {
        *error = "--set wants ID=VALUE, not \"" + assignment + "\"";
        return false;
    }
    *id = assignment.substr(0, equals);
    *value = assignment.substr(equals + 1);
    if (value->empty())
    {
        *error = "--set " + *id + "= has no value";
        return false;
    }
    return true;
}

bool parseSetValue(const std::string& control, const std::string& text, SetValue* value, std::string* error)
{
    // "+3dB" stops being a number at the "d" and goes on as text. "1.5" and "nan" do look numeric,
    // so they reach the range check and are refused there instead of passing as text.
    if (!looksNumeric(text))
    {
        value->isText = true;
        value->text = text;
        return true;
    }
    if (!parseNumber(text, 0.0, 1.0, &value->normalized))
    {
        *error = "the value of " + control + " must be a number from 0 to 1, not \"" + text +
                 "\" (a value as the control shows it carries its unit, such as +3dB)";
        return false;
    }
    value->isText = false;
    return true;
}

} // namespace tolvarhost
