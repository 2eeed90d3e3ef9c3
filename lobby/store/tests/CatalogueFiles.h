// Catalogue files written by the tests into a scratch folder of the build.
// Paths use the lobby's backslash even natively (there the backslash is
// just part of a file name), so that the folder rules see real paths.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

inline std::string CataloguePath(const std::string& name)
{
    std::filesystem::create_directory("store-catalogues");
    return "store-catalogues\\" + name;
}

// Writes the file, or removes it when `bytes` is null.
inline std::string WriteCatalogue(const std::string& name, const char* bytes)
{
    std::string path = CataloguePath(name);
    std::remove(path.c_str());
    if (bytes) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << bytes;
    }
    return path;
}
