/*
 * Routes label-map changes through one object so the one-level undo record and the listeners stay
 * in step with the map. A shape edit stores its rectangle, then writes, then reports. A tool edit
 * runs BeginEdit, then Relabel or Fill for each change, then FinishEdit, logging the prior label
 * of each changed pixel in before_ and building the undo record from that log at the end. Undo and
 * Quantify keep the record right around changes to the whole map.
 */
#include "editing/LabelEdits.h"

#include <algorithm>
#include <new>
#include <utility>

#include "document/GelDocument.h"
#include "editing/FloodFill.h"

namespace gelmira {

int LabelEdits::AddListener(Listener listener) {
    // Ids start at 1 and only count up, so an id given back by RemoveListener is not handed out
    // again.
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
    // The rectangle is stored before change runs, so the record holds the labels from before the
    // edit.
    UndoSpeichern(rect);
    change(document_.Labels);
    document_.SpotsValid = false;
    Changed(rect);
}

void LabelEdits::BeginEdit() {
    before_.clear();
    document_.UndoLabels.Reset(document_.Labels.Width, document_.Labels.Height);
    document_.UndoValid = true;
}

void LabelEdits::Relabel(int32_t x, int32_t y, uint16_t label) {
    uint16_t& pixel = document_.Labels.Item0(x, y);
    // A pixel set to the label it already has is not logged. A pixel changed twice is logged
    // twice, and its first entry holds its oldest label.
    if (pixel != label) {
        before_.push_back({{x, y}, pixel});
        pixel = label;
    }
}

PixelBox LabelEdits::Fill(int32_t x, int32_t y, uint16_t label) {
    // The label is read before the fill, because SFloodFill overwrites (x, y).
    const uint16_t old = document_.Labels.Item0(x, y);
    filled_.clear();
    const PixelBox box = SFloodFill(document_.Labels, x, y, label, &filled_);
    for (const MapPixel& pixel : filled_) {
        before_.push_back({pixel, old});
    }
    return box;
}

void LabelEdits::FinishEdit(const PixelBox& repaint) {
    // When before_ is empty nothing is stored, and the undo point set by BeginEdit restores
    // nothing.
    if (!before_.empty()) {
        // The rectangle starts at the first pixel and grows. Pixels (3, 5) and (7, 2) give Left 3,
        // Top 2, Right 7, Bottom 5.
        PixelBox changed{before_.front().At.X, before_.front().At.Y, before_.front().At.X,
                         before_.front().At.Y};
        for (const Before& pixel : before_) {
            changed.Left = std::min(changed.Left, pixel.At.X);
            changed.Right = std::max(changed.Right, pixel.At.X);
            changed.Top = std::min(changed.Top, pixel.At.Y);
            changed.Bottom = std::max(changed.Bottom, pixel.At.Y);
        }
        LabelUndo& undo = document_.UndoLabels;
        undo.Store(document_.Labels, changed);
        // A pixel changed twice goes back to its first label.
        for (auto pixel = before_.rbegin(); pixel != before_.rend(); ++pixel) {
            undo.Keep(pixel->At.X, pixel->At.Y, pixel->Label);
        }
        before_.clear();
        // Memory held by a large edit is given back once its record is made.
        before_.shrink_to_fit();
    }
    if (!repaint.Empty()) {
        Changed(repaint);
    }
}

int32_t LabelEdits::LargestSpotNumberIn(const PixelBox& rect) const {
    int32_t largest = 0;
    for (int32_t y = rect.Top; y <= rect.Bottom; ++y) {
        for (int32_t x = rect.Left; x <= rect.Right; ++x) {
            // A label above 32767 reads as negative here and never raises the result.
            const int16_t label = static_cast<int16_t>(document_.Labels.Item0(x, y));
            largest = std::max<int32_t>(largest, label);
        }
    }
    return std::min<int32_t>(largest, MaxSpots);
}

bool LabelEdits::Undo(UserInterface& ui, Progress& progress) {
    // UndoValid is cleared after each undo, so a second Undo in a row only shows the message.
    if (!document_.UndoValid) {
        ui.Ask(Message::Text("Info"), Message::Key("RückgängigUnmöglich"), Buttons::Ok,
               Icon::Information);
        return false;
    }
    const PixelBox restored = document_.UndoLabels.Restore(document_.Labels);
    // An analysis that replaced the whole map (shrink and grow, a quantification) may have
    // used fewer spot numbers than the labels brought back.
    document_.SpotCount = std::max(document_.SpotCount, LargestSpotNumberIn(restored));
    // The record is reset after restoring, so only one level can be undone.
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
        // The record grows only while UndoValid is set. Running out of memory there returns
        // OutOfMemory before the document is quantified.
        CoverForUndo(WholeImage());
    } catch (const std::bad_alloc&) {
        GelDocument::Quantification refused;
        refused.Result = DetectionResult::OutOfMemory;
        refused.Warning = DetectionMessage(refused.Result);
        return refused;
    }
    const GelDocument::Quantification quantification = document_.Quantify(settings, progress);
    // Listeners hear of the whole image only when the detection actually replaced the map.
    if (quantification.Changed) {
        Changed(WholeImage());
    }
    return quantification;
}

}  // namespace gelmira
