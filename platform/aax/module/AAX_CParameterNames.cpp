/*
 * Picks a name for a limited width in one pass over the full name and its shortened forms.
 */
#include "AAX_CParameterNames.h"

const AAX_CString& AAX_CParameterNames::OfLength(std::int32_t length) const
{
    const AAX_CString* best = nullptr;    // longest that fits
    const AAX_CString* shortest = &name_; // when none fits
    auto consider = [&](const AAX_CString& candidate) {
        if (candidate.Length() < shortest->Length())
            shortest = &candidate;
        // A negative length fits nothing; cast alone, -1 would admit every name.
        const bool fits = length >= 0 && candidate.Length() <= static_cast<std::uint32_t>(length);
        // With Frequency, Freq and Frq, length 5 gives Freq and length 2 gives Frq. On equal
        // lengths the earlier name stays.
        if (fits && (best == nullptr || candidate.Length() > best->Length()))
            best = &candidate;
    };
    consider(name_);
    for (const AAX_CString& shortened : shortened_)
        consider(shortened);
    return best != nullptr ? *best : *shortest;
}
