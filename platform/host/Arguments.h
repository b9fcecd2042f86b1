// The command line after the verb: options with and without values, and
// the one bare argument (the bundle or a file).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tolvarhost {

class Arguments
{
public:
    // Options listed in withValue take the next word as their value; any
    // other word starting with "--" is a flag. False with error set for an
    // unknown option or a missing value.
    bool parse(const std::vector<std::string>& words, const std::vector<std::string>& withValue,
               const std::vector<std::string>& flags, std::string* error);

    bool has(const std::string& option) const;
    // The last value given for the option, or fallback.
    std::string value(const std::string& option, const std::string& fallback = "") const;
    std::vector<std::string> values(const std::string& option) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> positional_;
};

// A whole decimal number within [low, high].
bool parseInteger(const std::string& text, long low, long high, long* value);
// A finite number within [low, high].
bool parseNumber(const std::string& text, double low, double high, double* value);

} // namespace tolvarhost
