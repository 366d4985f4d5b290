#include "editing/LabelEdits.h"

#include <algorithm>
#include <new>
#include <utility>

#include "document/GelDocument.h"

namespace gelmira {

int LabelEdits::AddListener(Listener listener) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void LabelEdits::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

PixelBox LabelEdits::WholeImage() const {
    return {0, 0, document_.Labels.Width - 1, document_.Labels.Height - 1};
}

void LabelEdits::Changed(const PixelBox& rect) {
    // A listener may remove itself while it is told.
    const std::vector<std::pair<int, Listener>> listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        listener(rect);
    }
}

void LabelEdits::UndoSpeichern(const PixelBox& rect) {
    document_.UndoLabels.Store(document_.Labels, rect);
    document_.UndoValid = true;
}

void LabelEdits::CoverForUndo(const PixelBox& rect) {
    if (document_.UndoValid) {
        document_.UndoLabels.Cover(document_.Labels, rect);
    }
}

void LabelEdits::ShapeEdit(const PixelBox& rect,
                           const std::function<void(TWordArray& labels)>& change) {
    UndoSpeichern(rect);
    change(document_.Labels);
    document_.SpotsValid = false;
    Changed(rect);
}

bool LabelEdits::Undo(UserInterface& ui, Progress& progress) {
    if (!document_.UndoValid) {
        ui.Ask(Message::Text("Info"), Message::Key("RückgängigUnmöglich"), Buttons::Ok,
               Icon::Information);
        return false;
    }
    document_.UndoLabels.Restore(document_.Labels);
    document_.UndoLabels.Reset(document_.Labels.Width, document_.Labels.Height);
    document_.UndoValid = false;
    document_.SpotsValid = false;
    document_.CalcChanges(progress);
    Changed(WholeImage());
    return true;
}

GelDocument::Quantification LabelEdits::Quantify(const DetectionSettings& settings,
                                                 Progress& progress) {
    // The detection replaces the whole map, so an edit that can still be undone needs the
    // whole map as it was before that edit. Only then does the record grow to the map's
    // size.
    try {
        CoverForUndo(WholeImage());
    } catch (const std::bad_alloc&) {
        GelDocument::Quantification refused;
        refused.Result = DetectionResult::OutOfMemory;
        refused.Warning = DetectionMessage(refused.Result);
        return refused;
    }
    const GelDocument::Quantification quantification = document_.Quantify(settings, progress);
    if (quantification.Changed) {
        Changed(WholeImage());
    }
    return quantification;
}

}  // namespace gelmira
