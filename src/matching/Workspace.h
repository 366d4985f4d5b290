#pragma once

// The open gels and the matchset, without any window: the main window keeps one for its gel
// windows, and the command-line tool one for the gels it works on. The gels are kept in the
// order they were opened; while a matchset is open they are its gels, in that order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Interaction.h"
#include "matching/Matchset.h"

namespace gelmira {

class GelDocument;

class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Opens the image at `fileName` (see GelDocument::Open) and adds it after the open gels.
    // An image the document refuses, which it reports through `ui`, is not added: nullptr.
    GelDocument* Open(const std::string& fileName, UserInterface& ui, Progress& progress);
    // Adds a gel made elsewhere (a scan, a test) after the open gels.
    GelDocument& Add(std::unique_ptr<GelDocument> document);
    // Frees the gel; one the workspace does not hold is left alone.
    void Close(const GelDocument& document);

    // The open gels in the order they were opened.
    const std::vector<GelDocument*>& Gels() const { return order_; }
    bool Contains(const GelDocument& document) const;
    // The gel's 1-based position in the open matchset, 0 when no matchset is open or the gel
    // is not in it.
    int32_t MatchIndex(const GelDocument& document) const;

    MatchType Matchset;

private:
    std::vector<std::unique_ptr<GelDocument>> gels_;
    std::vector<GelDocument*> order_;  // the same gels, for readers that only look
};

}  // namespace gelmira
