/*
 * Splits paths into folder, name and extension, derives the name of a file kept beside another,
 * and checks whether a path may name an image file.
 */
#include "core/Paths.h"

namespace gelmira {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

SplitPathResult SplitPath(const std::string& path) {
    SplitPathResult result;
    std::size_t nameStart = 0;
    // With no separator, nameStart stays 0, so Dir is empty and the whole path is the file name.
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (IsSeparator(c)) {
            nameStart = i;
            break;
        }
    }
    result.Dir = path.substr(0, nameStart);
    std::string fileName = path.substr(nameStart);
    // Only the last dot counts: "a.b.bmp" gives Name "a.b" and Ext ".bmp".
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        result.Name = fileName;
    } else {
        result.Name = fileName.substr(0, dot);
        result.Ext = fileName.substr(dot);
    }
    return result;
}

std::string CompanionFileName(const std::string& path, const std::string& extension) {
    const std::size_t size = path.size();
    // "G.BMP" has size 5 and path[1] is '.', so the loop checks "BMP" and the result is "G." plus
    // `extension`.
    bool threeCharacterExtension = size >= 4 && path[size - 4] == '.';
    for (std::size_t i = size >= 3 ? size - 3 : 0; threeCharacterExtension && i < size; ++i) {
        threeCharacterExtension = path[i] != '.' && !IsSeparator(path[i]);
    }
    if (threeCharacterExtension) {
        return path.substr(0, size - 3) + extension;
    }
    return path + "." + extension;
}

bool IsValidImageFileName(const std::string& path) {
    if (path.find_first_of("*?") != std::string::npos) {
        return false;
    }
    const SplitPathResult split = SplitPath(path);
    if (split.Name.empty() && split.Ext.empty()) {
        return false;
    }
    // Characters, not bytes: a continuation byte of UTF-8 (10xxxxxx) starts none.
    std::size_t characters = 0;
    for (const char c : path) {
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters < 256;
}

}  // namespace gelmira
