/*
 * Builds a Message's key list or its shown text by walking its pieces in order.
 */
#include "core/Interaction.h"

#include "core/StringHashtable.h"

namespace gelmira {

std::vector<std::string> Message::Keys() const {
    std::vector<std::string> keys;
    for (const Piece& piece : pieces_) {
        if (piece.IsKey) {
            keys.push_back(piece.Value);
        }
    }
    return keys;
}

std::string Message::Resolve(const TStringHashtable& language) const {
    std::string text;
    for (const Piece& piece : pieces_) {
        // A literal piece is appended unchanged; a key piece gets the table's text for it.
        text += piece.IsKey ? language.Lookup(piece.Value) : piece.Value;
    }
    return text;
}

}  // namespace gelmira
