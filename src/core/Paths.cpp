#include "core/Paths.h"

namespace gelmira {

SplitPathResult SplitPath(const std::string& path) {
    SplitPathResult result;
    std::size_t nameStart = 0;
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        if (c == '/' || c == '\\') {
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

}  // namespace gelmira
