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
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (IsSeparator(c)) {
            nameStart = i;
            break;
        }
    }
    result.Dir = path.substr(0, nameStart);
    std::string fileName = path.substr(nameStart);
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
    bool threeCharacterExtension = size >= 4 && path[size - 4] == '.';
    for (std::size_t i = size >= 3 ? size - 3 : 0; threeCharacterExtension && i < size; ++i) {
        threeCharacterExtension = path[i] != '.' && !IsSeparator(path[i]);
    }
    if (threeCharacterExtension) {
        return path.substr(0, size - 3) + extension;
    }
    return path + "." + extension;
}

}  // namespace gelmira
