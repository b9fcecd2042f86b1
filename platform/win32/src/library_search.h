// Where LoadLibraryA finds a file: an absolute path names it; a bare name
// that a loaded object has (ignoring case, the first loaded) names that
// object's file, as Windows looks among the modules it holds before it
// searches; a relative path or another bare name is tried in the
// executable's folder, the DLL directory, the current folder (only while no
// DLL directory is set, and not after it was cleared with the empty text),
// then each folder of PATH. The first regular file wins.
#ifndef TOLVAR_WIN32_LIBRARY_SEARCH_H
#define TOLVAR_WIN32_LIBRARY_SEARCH_H

#include <string>
#include <vector>

namespace tolvar::win32 {

// The folders tried for a relative name, in order.
std::vector<std::string> searchFolders();

// The absolute POSIX path of the file that name denotes, or false.
bool findLibraryFile(const char* name, std::string& path);

} // namespace tolvar::win32

#endif
