#pragma once

// What the spot tools of a gel in the open matchset keep in step with it: landmarks are
// not edited, a spot that an edit deletes or reshapes leaves its rows, and a spot an edit
// makes is unassigned. The gel's place in the matchset is looked up on every call, so the
// link stays right while gels are added.

#include <cstdint>

#include "editing/SpotTools.h"
#include "matching/Workspace.h"

namespace gelmira {

class MatchsetGelEdits final : public MatchsetEdits {
public:
    MatchsetGelEdits(Workspace& workspace, const GelDocument& gel)
        : workspace_(workspace), gel_(gel) {}

    bool IsLandmark(int32_t spot) const override;
    void ReplaceSpotInRows(int32_t spot) override;
    void SetUnassigned(int32_t spot) override;

private:
    Workspace& workspace_;
    const GelDocument& gel_;
};

}  // namespace gelmira
