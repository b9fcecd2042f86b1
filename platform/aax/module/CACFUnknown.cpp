/*
 * Keeps a reference count per object and a count of live objects for the module; an object deletes
 * itself with its last reference.
 */
#include "AAX_IACFUnknown.h"

namespace {
std::atomic<std::uint32_t> liveObjects{0};
}

CACFUnknown::CACFUnknown()
{
    liveObjects.fetch_add(1);
}

CACFUnknown::~CACFUnknown()
{
    liveObjects.fetch_sub(1);
}

std::uint32_t CACFUnknown::LiveObjects()
{
    return liveObjects.load();
}

std::uint32_t CACFUnknown::InternalAddRef()
{
    return referenceCount_.fetch_add(1) + 1;
}

std::uint32_t CACFUnknown::InternalRelease()
{
    // fetch_sub returns the count before the subtraction, so just one caller sees zero. The local
    // copy is needed because the member is gone after the delete.
    const std::uint32_t left = referenceCount_.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

