#pragma once

// The marks a spot can carry besides its outline: saturated, for printing, calibration spot
// (0 or 1 in SpotFlag, SpotPrint, SpotCalib) and pI/molecular-weight marker (entered values
// in SpotPI and SpotMW). The marking tools set them by clicks; while a marking or matching
// tool is active, the marked spots show a tag. None of this touches the label map.

#include <cstdint>
#include <optional>
#include <string>

#include "document/GelDocument.h"
#include "editing/ToolMode.h"

namespace gelmira {

// The mark each marking tool sets; the modes 8 to 11 in this order.
enum class MarkKind { Saturated, Print, Calibration, Marker };

// The mark set by the tool of `mode`; nothing for the other modes.
std::optional<MarkKind> MarkOfMode(Tool mode);

// Whether `spot` carries the mark: the first three when their value is above 0, a marker
// when its pI or molecular weight is not 0.
bool HasMark(const GelDocument& document, MarkKind kind, int32_t spot);

// Whether an existing spot (SpotX above 0) shows a tag in `mode`: its mark in the marking
// modes, being the gel's spot picked for matching (`matchSelSpot`) in the landmark and
// manual matching modes; never in the other modes.
bool ShowsTag(const GelDocument& document, Tool mode, int32_t spot, int32_t matchSelSpot);

// The spot a marking click on pixel (x, y) (0-based, y from the top) is about: the spot
// under it, nothing on background or outside the image.
std::optional<int32_t> SpotUnder(const GelDocument& document, int32_t x, int32_t y);

// A click with the tool of a yes/no mark (saturated, print, calibration): the mark becomes
// 1 - mark. The result says whether the spot is marked now. The gel does not count as
// modified by it.
bool ToggleMark(GelDocument& document, MarkKind kind, int32_t spot);

// The pI and molecular weight of a marker spot as entered in the dialog (both 0 take the
// mark away); the gel is modified.
void SetMarkerValues(GelDocument& document, int32_t spot, float pi, float mw);

// Clears one kind of mark of every spot 1..SpotCount; the gel does not count as modified.
void ClearMarks(GelDocument& document, MarkKind kind);

// A pI or molecular weight as the dialog shows it: three decimals and a point.
std::string MarkerValueText(float value);
// The value of a dialog field: a decimal number with a point, blanks around it allowed, an
// exponent too; nothing when the text is not such a number or out of the float range.
std::optional<float> ParseMarkerValue(const std::string& text);

}  // namespace gelmira
