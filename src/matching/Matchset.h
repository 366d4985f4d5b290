#pragma once

// The matchset: up to ten gels grouped for matching. Only whether one is open is kept so
// far; the workspace holds the record, and the main window reads it to enable its commands.

namespace gelmira {

struct MatchType {
    bool IsOpen = false;
};

}  // namespace gelmira
