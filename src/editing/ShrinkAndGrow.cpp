#include "editing/ShrinkAndGrow.h"

#include <new>
#include <utility>

#include "detection/Detection.h"
#include "document/GelDocument.h"

namespace gelmira {

ShrinkGrowOutcome ShrinkAndGrow(LabelEdits& edits, Progress& progress,
                                const ShrinkGrowOptions& options) {
    GelDocument& document = edits.Document();
    ShrinkGrowOutcome outcome;
    ShrinkGrowResult result;
    try {
        result = ShrinkGrowLabels(document.ImageData, progress, options);
        // Only now, with the new map at hand, is the old one kept: running out of memory
        // while the new map is made leaves the undo point of the last edit as it was.
        edits.UndoSpeichern(edits.WholeImage());
    } catch (const std::bad_alloc&) {
        progress.HideGauge();
        progress.SetStatus(Message());
        outcome.Warning = Message::Key(OutOfMemoryKey);
        return outcome;
    }

    document.Labels = std::move(result.Labels);
    document.SpotCount = result.Spots;
    document.SpotsValid = false;
    document.CalcChanges(progress);
    progress.HideGauge();
    progress.SetStatus(Message());
    edits.Changed(edits.WholeImage());

    outcome.Changed = true;
    outcome.Spots = result.Spots;
    outcome.Accepted = result.Accepted;
    if (result.Accepted > result.Spots) {
        outcome.Warning = Message::Key(ShrinkGrowTooManySpotsKey);
    }
    return outcome;
}

}  // namespace gelmira
