#pragma once

#include <string>

namespace Quel {

/// Folder helpers.
class DirectoryEx {
public:
    /// Creates the folder with its missing parents when it does not exist; returns `path`.
    static std::string autoCreatePath(const std::string& path);

    /// Copies every file of `sourceDirName` into `destDirName` (made when missing), replacing files
    /// there, and with `copySubDirs` the sub-folders likewise. A missing source raises
    /// std::runtime_error. `searchPattern` is handed down to the sub-folder copies; every file is
    /// copied whatever it says.
    static void directoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              bool copySubDirs = true, const std::string& searchPattern = "*.*");
};

} // namespace Quel
