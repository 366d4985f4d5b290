#pragma once

// The command "Hintergrund Entfernen" on a gel, for the window and the batch tool alike:
// the background of the image is flattened and its contrast stretched (RemoveBackground).
// It changes the image itself, which the one-level undo of the label map does not cover,
// so the window asks first (RemoveBackgroundQuestionKey). Labels and undo stay as they are;
// the spot table is marked stale, since its intensities were measured on the old image.

#include "core/Interaction.h"
#include "editing/LabelEdits.h"

namespace gelmira {

// The question to ask before the image is changed, with Yes and No.
inline constexpr const char* RemoveBackgroundQuestionKey = "HintergrundEntfernenFrage";

// Removes the background of the document behind `edits`. A changed image leaves the
// document modified with its new grey range and the spot table stale (SpotsValid false),
// and the listeners hear the whole image. An
// image without background samples or without contrast left, and one too large for the
// memory there is, stays as it was and the user is told through `ui`. The result says
// whether the image changed.
bool HintergrundEntfernen(LabelEdits& edits, UserInterface& ui);

}  // namespace gelmira
