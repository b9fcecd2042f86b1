// The command line of both hosts: options with and without values, the bare
// arguments, and strict readings of numbers and control values.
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

// A whole decimal number within [low, high]: digits with an optional sign,
// nothing before or after them.
bool parseInteger(const std::string& text, long low, long high, long* value);
// A finite decimal number within [low, high], in the same strict form.
bool parseNumber(const std::string& text, double low, double high, double* value);
// True for a text that reads as a number, finite or not ("0.5", "nan").
bool looksNumeric(const std::string& text);

// "ID=VALUE" of --set; false with error set when either side is missing.
bool splitAssignment(const std::string& assignment, std::string* id, std::string* value, std::string* error);

// A --set value: a number is the core's normalized value and must lie in
// 0..1; anything else is a text as the control shows it, for the module's
// own text-to-value.
struct SetValue
{
    bool isText = false;
    double normalized = 0.0;
    std::string text;
};
bool parseSetValue(const std::string& control, const std::string& text, SetValue* value, std::string* error);

} // namespace tolvarhost
