/*
 * Splits a module's file path into the folder for the DLL search and the core's name relative to
 * it. locateCore empties the three texts, lets fillLocation work them out and empties them again
 * on failure, so the caller never gets a half-filled result. Each copy is made only after its
 * length has been checked against corePathCapacity.
 */
#include "processor/CorePath.h"

#include <cstring>

namespace
{
bool copyText (char* destination, const char* source, std::size_t length)
{
    // A length of 1024 is refused because the terminating zero needs the last byte; 1023 still
    // fits.
    if (length >= corePathCapacity)
        return false;

    std::memcpy (destination, source, length);
    destination[length] = '\0';
    return true;
}

bool joinTexts (char* destination, const char* first, std::size_t firstLength, const char* second)
{
    const std::size_t secondLength = std::strlen (second);

    if (firstLength + secondLength >= corePathCapacity)
        return false;

    std::memcpy (destination, first, firstLength);
    std::memcpy (destination + firstLength, second, secondLength);
    destination[firstLength + secondLength] = '\0';
    return true;
}

bool fillLocation (const char* moduleFilePath, CoreLocation& location)
{
    const std::size_t pathLength = strnlen (moduleFilePath, corePathCapacity);

    if (pathLength >= corePathCapacity)
        return false;

    const char* lastBackslash = std::strrchr (moduleFilePath, '\\');
    // The backslash is kept: in C:\a\b.dll the last one stands at 4, so the length is 5. Without a
    // backslash the folder is empty.
    const std::size_t folderLength = lastBackslash != nullptr ? static_cast<std::size_t> (lastBackslash - moduleFilePath) + 1 : 0;

    if (! copyText (location.moduleFolder, moduleFilePath, folderLength))
        return false;

    const char* folder = location.moduleFolder;
    const char* marker = std::strstr (folder, pluginsFolderMarker);
    const char* directoryEnd = marker != nullptr ? std::strchr (marker, '\\') : nullptr;

    if (directoryEnd == nullptr)
        return joinTexts (location.coreLibraryPath, folder, folderLength, coreFileName)
               && copyText (location.dllDirectory, "", 0);

    const char* relativeFolder = directoryEnd + 1;
    const auto directoryLength = static_cast<std::size_t> (directoryEnd - folder);

    return joinTexts (location.coreLibraryPath, relativeFolder, std::strlen (relativeFolder), coreFileName)
           && copyText (location.dllDirectory, folder, directoryLength);
}
} // namespace

bool locateCore (const char* moduleFilePath, CoreLocation& location)
{
    location.moduleFolder[0] = '\0';
    location.coreLibraryPath[0] = '\0';
    location.dllDirectory[0] = '\0';

    if (fillLocation (moduleFilePath, location))
        return true;

    location.moduleFolder[0] = '\0';
    location.coreLibraryPath[0] = '\0';
    location.dllDirectory[0] = '\0';
    return false;
}
