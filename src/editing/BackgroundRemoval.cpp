#include "editing/BackgroundRemoval.h"

#include <algorithm>
#include <new>

#include "detection/Background.h"
#include "detection/Detection.h"
#include "document/GelDocument.h"

namespace gelmira {

bool HintergrundEntfernen(LabelEdits& edits, UserInterface& ui) {
    GelDocument& document = edits.Document();
    BackgroundResult result = BackgroundResult::Removed;
    try {
        result = RemoveBackground(document.ImageData);
    } catch (const std::bad_alloc&) {
        ui.Ask(Message::Text("Gelmira"), Message::Key(OutOfMemoryKey), Buttons::Ok, Icon::Warning);
        return false;
    }
    if (result != BackgroundResult::Removed) {
        const char* key =
            result == BackgroundResult::NoSamples ? NoBackgroundSamplesKey : NoContrastLeftKey;
        ui.Ask(Message::Text("Info"), Message::Key(key), Buttons::Ok, Icon::Information);
        return false;
    }
    // The image now differs from its file: closing must ask before the change is lost. The
    // spots' intensities were measured on the old image, so the table is recomputed before
    // it is next read or saved.
    document.Modified = true;
    document.SpotsValid = false;
    document.GreyMin = 255;
    document.GreyMax = 0;
    for (int32_t y = 0; y < document.ImgHeight(); ++y) {
        for (int32_t x = 0; x < document.ImgWidth(); ++x) {
            document.GreyMin = std::min<int32_t>(document.GreyMin, document.ImageData.Pixel0(x, y));
            document.GreyMax = std::max<int32_t>(document.GreyMax, document.ImageData.Pixel0(x, y));
        }
    }
    edits.Changed(edits.WholeImage());
    return true;
}

}  // namespace gelmira
