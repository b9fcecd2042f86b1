// Finds the value from 0 to 1 for a text typed for a parameter, when the
// only way from a value to its text is to ask for the text of that value:
// no call turns a text into a value. The search holds for a display whose
// number rises or falls steadily with the value, and it lands in the middle
// of the values that show what was typed, so that typing the text a control
// shows gives back a value that shows it, and a round number typed lands on
// that number wherever the display rounds to its nearest text.
//
// Texts are compared with their blanks left out ("1.25k" is "1.25 k"). A
// typed text that no value shows as it stands lands in the middle of the
// values whose number is the shown number nearest to the typed one ("0"
// lands where "0.0" is shown). A number at or beyond the text of either end
// gives that end.
#pragma once

#include "sdk/DisplayTextNumber.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <type_traits>

template <std::size_t TextCapacity, typename ShowText>
class TypedValueSearch
{
public:
    // Steps of each bisection; 2^-24 is below a float's resolution near 1.
    static constexpr int searchSteps = 24;
    // Texts that one number can show in (such as "1000" and "1.00 k").
    static constexpr int mostTextsOfOneNumber = 4;

    // showText (value, buffer) writes the zero-terminated text of a value
    // into a buffer of TextCapacity bytes.
    explicit TypedValueSearch (ShowText show) : showText (show) {}

    // False, leaving `value` alone, for a typed text that is not wholly a
    // number, for texts at the ends that are no numbers, and for a display
    // that does not follow the value (a text between that is no number, or
    // a number outside the range between the ends).
    bool find (const char* typedText, double& value)
    {
        const auto typed = readDisplayTextNumber (typedText);

        if (! typed.found || ! typed.wholeText)
            return false;

        if (! numberAt (0.0, lowestNumber) || ! numberAt (1.0, highestNumber))
            return false;

        if (lowestNumber == highestNumber)
        {
            if (typed.value != lowestNumber)
                return false;

            value = 0.0;
            return true;
        }

        rising = highestNumber > lowestNumber;
        const double target = typed.value;

        if (! isPast (target, lowestNumber))
            return land (0.0, value);

        if (! isPast (highestNumber, target))
            return land (1.0, value);

        // The first value whose number reaches the typed one, and the last before it.
        double before = 0.0, reached = 1.0;

        if (! narrowByNumber (before, reached, target, false))
            return false;

        double reachedNumber = 0.0, beforeNumber = 0.0;
        numberAt (reached, reachedNumber);
        numberAt (before, beforeNumber);

        if (reachedNumber == target)
        {
            double first = 0.0, last = 0.0;

            if (findTypedRun (typedText, target, reached, first, last))
                return land (0.5 * (first + last), value);
        }

        const double shown = std::fabs (reachedNumber - target) <= std::fabs (target - beforeNumber) ? reachedNumber
                                                                                                      : beforeNumber;
        return landAmongNumber (shown, value);
    }

private:
    using Text = char[TextCapacity];

    // `later` comes after `earlier` in the direction in which the numbers grow.
    bool isPast (double later, double earlier) const { return rising ? later > earlier : later < earlier; }

    bool numberAt (double at, double& number)
    {
        Text text;
        showText (at, text);
        const auto reply = readDisplayTextNumber (text);
        number = reply.value;
        return reply.found;
    }

    // A number of a value between the ends, lying between their numbers.
    bool followingNumberAt (double at, double& number)
    {
        if (! numberAt (at, number))
            return false;

        return lowestNumber <= highestNumber ? lowestNumber <= number && number <= highestNumber
                                             : highestNumber <= number && number <= lowestNumber;
    }

    static bool sameText (const char* a, const char* b)
    {
        for (;;)
        {
            while (std::isspace (static_cast<unsigned char> (*a)))
                ++a;

            while (std::isspace (static_cast<unsigned char> (*b)))
                ++b;

            if (*a != *b)
                return false;

            if (*a == '\0')
                return true;

            ++a;
            ++b;
        }
    }

    // Narrows [inside, outside] until they are neighbours: on return
    // `inside` is the last value that still shows a number short of
    // `number` (or, with `orEqual`, not past it) and `outside` the first
    // that does not.
    bool narrowByNumber (double& inside, double& outside, double number, bool orEqual)
    {
        for (int step = 0; step < searchSteps; ++step)
        {
            const double middle = 0.5 * (inside + outside);
            double middleNumber = 0.0;

            if (! followingNumberAt (middle, middleNumber))
                return false;

            const bool notThereYet = orEqual ? ! isPast (middleNumber, number) : isPast (number, middleNumber);
            (notThereYet ? inside : outside) = middle;
        }

        return true;
    }

    // Narrows [inside, outside] to neighbours where the text stops being `text`.
    void narrowByText (double& inside, double& outside, const char* text)
    {
        for (int step = 0; step < searchSteps; ++step)
        {
            const double middle = 0.5 * (inside + outside);
            Text middleText;
            showText (middle, middleText);
            (sameText (middleText, text) ? inside : outside) = middle;
        }
    }

    // The values that show the typed text itself, among the texts of the
    // typed number that follow one another from `start` on.
    bool findTypedRun (const char* typedText, double number, double start, double& first, double& last)
    {
        Text highestText;
        showText (1.0, highestText);

        for (int run = 0; run < mostTextsOfOneNumber; ++run)
        {
            Text runText;
            showText (start, runText);

            // The run of the highest end is never searched past it.
            if (sameText (runText, highestText))
                return false;

            double inside = start, outside = 1.0;
            narrowByText (inside, outside, runText);

            if (sameText (runText, typedText))
            {
                first = start;
                last = inside;
                return true;
            }

            double nextNumber = 0.0;

            if (! numberAt (outside, nextNumber) || nextNumber != number)
                return false;

            start = outside;
        }

        return false;
    }

    // The middle of the values whose number is `number`; an end when they
    // reach it.
    bool landAmongNumber (double number, double& value)
    {
        if (number == lowestNumber)
            return land (0.0, value);

        if (number == highestNumber)
            return land (1.0, value);

        double shortOfIt = 0.0, first = 1.0;
        double last = 0.0, pastIt = 1.0;

        if (! narrowByNumber (shortOfIt, first, number, false) || ! narrowByNumber (last, pastIt, number, true))
            return false;

        return land (0.5 * (first + last), value);
    }

    static bool land (double found, double& value)
    {
        value = found;
        return true;
    }

    ShowText showText;
    double lowestNumber = 0.0;  // the number shown at 0
    double highestNumber = 0.0; // the number shown at 1
    bool rising = true;
};

template <std::size_t TextCapacity, typename ShowText>
bool findTypedValue (const char* typedText, ShowText&& showText, double& value)
{
    return TypedValueSearch<TextCapacity, std::decay_t<ShowText>> (showText).find (typedText, value);
}
