/*
 * Owns the open gels through `gels_` and keeps plain pointers to the same gels in `order_`. Every
 * add and close changes both vectors at the same index, so the two stay in one order, and a
 * position in `order_` doubles as the gel's matchset index.
 */
#include "matching/Workspace.h"

#include <algorithm>

#include "document/GelDocument.h"

namespace gelmira {

Workspace::Workspace() = default;
Workspace::~Workspace() = default;

GelDocument* Workspace::Open(const std::string& fileName, UserInterface& ui, Progress& progress) {
    auto document = std::make_unique<GelDocument>();
    if (!document->Open(fileName, ui, progress)) {
        return nullptr;
    }
    return &Add(std::move(document));
}

GelDocument& Workspace::Add(std::unique_ptr<GelDocument> document) {
    // The raw pointer is taken before the move, because after it `document` no longer holds the
    // gel.
    order_.push_back(document.get());
    gels_.push_back(std::move(document));
    return *order_.back();
}

void Workspace::Close(const GelDocument& document) {
    const auto found = std::find(order_.begin(), order_.end(), &document);
    if (found == order_.end()) {
        return;
    }
    // The index is taken before the erase, which invalidates `found`; erasing the same index of
    // `gels_` frees the document, so the caller's reference dangles afterwards.
    const auto index = found - order_.begin();
    order_.erase(found);
    gels_.erase(gels_.begin() + index);
}

bool Workspace::Contains(const GelDocument& document) const {
    return std::find(order_.begin(), order_.end(), &document) != order_.end();
}

int32_t Workspace::MatchIndex(const GelDocument& document) const {
    if (!Matchset.IsOpen) {
        return 0;
    }
    const auto found = std::find(order_.begin(), order_.end(), &document);
    // The first opened gel gets 1, the second 2, and so on.
    return found == order_.end() ? 0 : static_cast<int32_t>(found - order_.begin()) + 1;
}

}  // namespace gelmira
