// Reads the number at the start of a value text such as "1.25 kHz" or
// "-6.0 dB". A "k" right after the number (spaces allowed between) scales it
// by 1000, the way cores abbreviate thousands.
#pragma once

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

struct DisplayTextNumber
{
    bool found = false;    // the text begins with a number
    bool wholeText = false; // nothing but spaces follows the number (and its "k")
    double value = 0.0;
};

inline DisplayTextNumber readDisplayTextNumber (const char* text)
{
    DisplayTextNumber result;

    if (text == nullptr)
        return result;

    const char* start = text;

    while (std::isspace (static_cast<unsigned char> (*start)))
        ++start;

    char* end = nullptr;
    const double number = std::strtod (start, &end);

    if (end == start || ! std::isfinite (number))
        return result;

    result.found = true;
    result.value = number;

    const char* rest = end;

    while (std::isspace (static_cast<unsigned char> (*rest)))
        ++rest;

    if (*rest == 'k' || *rest == 'K')
    {
        result.value *= 1000.0;
        ++rest;
    }

    while (std::isspace (static_cast<unsigned char> (*rest)))
        ++rest;

    result.wholeText = *rest == '\0';
    return result;
}
