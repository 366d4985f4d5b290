#include "editing/Transforms.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gelmira {

namespace {

// The status text of a transform: its menu command's text. The mirrorings are named in
// the order of the methods, so HorzSpiegeln shows "Horizontal spiegeln" although the
// command of that caption runs VertSpiegeln.
const char* MenuKey(LabelTransform transform) {
    switch (transform) {
        case LabelTransform::Rotate180:
            return "MainWin.MainMenu.Bearbeiten.Drehen1801";
        case LabelTransform::RotateClockwise:
            return "MainWin.MainMenu.Bearbeiten.Drehen90imUZS1";
        case LabelTransform::RotateCounterClockwise:
            return "MainWin.MainMenu.Bearbeiten.Drehen90gegenUZS1";
        case LabelTransform::MirrorTopBottom:
            return "MainWin.MainMenu.Bearbeiten.Horizontalspiegeln1";
        case LabelTransform::MirrorLeftRight:
            return "MainWin.MainMenu.Bearbeiten.Vertikalspiegeln1";
    }
    return "";
}

// Columns between two gauge steps; the copy works through the map in bands of this many
// old columns, row by row within a band, so that both maps are read and written in runs.
constexpr int32_t Band = 32;

}  // namespace

void TransformGel(LabelEdits& edits, LabelTransform transform, Progress& progress) {
    GelDocument& document = edits.Document();
    const int32_t width = document.ImageData.Width;
    const int32_t height = document.ImageData.Height;
    const bool swapped = SwapsSides(transform);
    const int32_t newWidth = swapped ? height : width;
    const int32_t newHeight = swapped ? width : height;

    TByteArray image;
    image.Init(newWidth, newHeight);
    TWordArray labels;
    labels.Init(newWidth, newHeight);
    const bool withLabels = document.Labels.Width == width && document.Labels.Height == height;
    progress.SetGauge(0);
    progress.SetStatus(Message::Key(MenuKey(transform)).AddText("..."));

    for (int32_t band = 0; band < width; band += Band) {
        progress.SetGauge(static_cast<int>(std::lround(band * 100.0 / width)));
        const int32_t bandEnd = std::min(width, band + Band);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = band; x < bandEnd; ++x) {
                const MapPixel to = TransformedPixel(transform, width, height, {x, y});
                image.Pixel0(to.X, to.Y) = document.ImageData.Pixel0(x, y);
                if (withLabels) {
                    labels.Item0(to.X, to.Y) = document.Labels.Item0(x, y);
                }
            }
        }
    }
    LabelUndo undo = document.UndoLabels.Transformed(transform);

    document.ImageData = std::move(image);
    document.Labels = std::move(labels);
    document.UndoLabels = std::move(undo);

    if (swapped) {
        // Only spots that exist have a reference point; a free number keeps SpotX below 1.
        for (int32_t spot = 1; spot <= document.SpotCount; ++spot) {
            const int16_t oldX = document.Spots.SpotX[spot];
            const int16_t oldY = document.Spots.SpotY[spot];
            if (oldX < 1) {
                continue;
            }
            if (transform == LabelTransform::RotateCounterClockwise) {
                document.Spots.SpotX[spot] = oldY;
                document.Spots.SpotY[spot] = static_cast<int16_t>(width + 1 - oldX);
            } else {
                document.Spots.SpotX[spot] = static_cast<int16_t>(height + 1 - oldY);
                document.Spots.SpotY[spot] = oldX;
            }
        }
        std::swap(document.Geometry[RegionY1], document.Geometry[RegionX1]);
    }
    document.SpotsValid = false;
    progress.HideGauge();
    progress.SetStatus(Message());
    edits.Changed(edits.WholeImage());
}

}  // namespace gelmira
