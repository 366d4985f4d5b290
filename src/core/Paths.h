#pragma once

#include <string>

namespace gelmira {

struct SplitPathResult {
    std::string Dir;   // up to and including the last separator; empty when there is none
    std::string Name;  // file name without extension
    std::string Ext;   // extension including the leading dot; empty when there is none
};

// Splits a full path by scanning it backwards; both "/" and "\" separate directories.
SplitPathResult SplitPath(const std::string& path);

}  // namespace gelmira
