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

// The name of a file kept beside `path` with the extension `extension` (without dot): a
// three-character extension of the file name ("gel.bmp", "G.BMP") is replaced, any other
// name gets "." and the extension appended ("sub/ab" gives "sub/ab.SEG", "x.b" gives
// "x.b.SEG"), so that the companion always stays in the folder of `path` and never takes
// the name of another file there.
std::string CompanionFileName(const std::string& path, const std::string& extension);

// Whether `path` (UTF-8) may name an image file: it holds no "*" and no "?", the part after
// its last separator is not empty ("/gels/" names a folder) and it is shorter than 256
// characters.
bool IsValidImageFileName(const std::string& path);

}  // namespace gelmira
