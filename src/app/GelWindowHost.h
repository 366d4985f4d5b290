#pragma once

// What a gel window needs from the window it lives in, and all it may ask of it: the main
// window implements this, so that the gel window does not know the main window.

#include <QCursor>
#include <QString>

#include <cstdint>
#include <optional>

#include "editing/ToolMode.h"
#include "core/Interaction.h"

namespace gelmira {

class GelDocument;
class MatchsetEdits;
class TSpotWin;

class TGelWindowHost {
public:
    virtual ~TGelWindowHost() = default;

    // Where messages and questions go.
    virtual UserInterface& Ui() const = 0;
    // Where progress of long operations goes.
    virtual Progress& StatusLine() const = 0;
    // The text of a message key in the current language; empty when absent.
    virtual QString Lookup(const char* key) const = 0;

    // The current tool mode, which decides what a click in the picture does, and its
    // cursor; nothing when the mode leaves the cursor as it is.
    virtual Tool ToolMode() const = 0;
    virtual std::optional<QCursor> ToolModeCursor() const = 0;

    // The status line's panels: the pointer read-out and the zoom.
    virtual void ShowPointerText(const QString& text) = 0;
    virtual void ShowZoomText(const QString& text) = 0;

    // Whether the gel belongs to the open matchset.
    virtual bool InOpenMatchset(const GelDocument& document) const = 0;
    // What the spot tools keep in step in the open matchset the gel belongs to: its
    // landmarks and match rows; nullptr when it belongs to none.
    virtual MatchsetEdits* MatchsetLink(const GelDocument& document) = 0;
    // The match status of a spot of a gel in the open matchset (MatchStatus), which its
    // outline shows.
    virtual int MatchStatus(const GelDocument& document, int32_t spot) const = 0;

    // The user closed the profile window: back to showing spot data.
    virtual void ShowAnalysis() = 0;

    // Shows the measurements of an existing spot of an up-to-date spot table in the spot
    // data window.
    virtual void ShowSpotInfo(const GelDocument& document, int32_t spot) = 0;
    // Asks for the pI and molecular weight of a marker spot, showing `pi` and `mw` first:
    // true when the user confirmed, and then the values entered.
    virtual bool AskMarkerValues(float& pi, float& mw) = 0;

    // The gel window is being freed; its document goes after it.
    virtual void GelWindowDestroyed(TSpotWin* gel) = 0;

protected:
    TGelWindowHost() = default;
    TGelWindowHost(const TGelWindowHost&) = default;
    TGelWindowHost& operator=(const TGelWindowHost&) = default;
};

}  // namespace gelmira
