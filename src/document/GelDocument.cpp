#include "document/GelDocument.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Dates.h"
#include "core/SaveSet.h"
#include "detection/SegKor.h"
#include "document/BmpFile.h"
#include "document/SegFile.h"

namespace gelmira {

namespace {

// The files of a gel, in the order a save set keeps them. The image may be a symbolic link,
// which saving writes through; the analysis and the spot list lie beside the name the user
// opened and are never written through a link.
enum GelFile : std::size_t { ImageFile, SegmentationFile, SpotListFile };

std::vector<SetFile> GelFiles(const std::string& caption) {
    return {{caption, true}, {SegFileName(caption), false}, {SpotListFileName(caption), false}};
}

}  // namespace

bool GelDocument::Open(const std::string& fileName, UserInterface& ui, Progress&) {
    // Under the gel's lock, so that a save running elsewhere is not read half done; a save
    // that was interrupted is finished first. A folder that cannot hold the lock file is
    // read-only, and its gels are still opened.
    SaveSet files(GelFiles(fileName));
    files.Lock();

    // The image is read and checked completely, and the label map is allocated, before
    // anything of the document changes, so a refused file leaves an open document as it
    // was. A valid image may still be too large for the memory there is.
    TByteArray raster;
    TWordArray labels;
    std::string reason;
    try {
        reason = ReadBmp(fileName, raster);
        if (reason.empty()) {
            labels.Init(raster.Width, raster.Height);
        }
    } catch (const std::bad_alloc&) {
        reason = OutOfMemoryKey;
    }
    if (!reason.empty()) {
        Message text = Message::Text("File " + fileName + " ");
        text.AddKey("BildNichtLesbar").AddText("\r\n").AddKey(reason);
        ui.Ask(Message::Text("Gelmira"), text, Buttons::Ok, Icon::Warning);
        return false;
    }

    Caption = fileName;
    SpotCount = 0;
    GreyMin = 255;
    GreyMax = 0;

    ImageData = std::move(raster);
    Labels = std::move(labels);
    UndoLabels.Reset(Labels.Width, Labels.Height);
    UndoValid = false;
    WandRandom.seed(1);

    OpenSeg(ui);
    SpotsValid = true;
    ComputeGreyRangeAndSpotCount();
    return true;
}

void GelDocument::OpenSeg(UserInterface& ui) {
    const std::string fileName = SegFileName(Caption);
    SegAnalysis analysis;
    SegReadResult read;
    try {
        read = ReadSegFile(fileName, ImgWidth(), ImgHeight(), analysis);
    } catch (const std::bad_alloc&) {
        // Refused like a damaged file: the file stays as it is until the user saves.
        read = SegReadResult{SegStatus::Refused, OutOfMemoryKey};
    }
    switch (read.Status) {
        case SegStatus::Loaded:
            CreationDate = analysis.CreationDate;
            LastChange = analysis.LastChange;
            Comment = analysis.Comment;
            Spots = analysis.Spots;
            QuantParams = analysis.QuantParams;
            Geometry = analysis.Geometry;
            Labels = std::move(analysis.Labels);
            if (analysis.OldFormat) {
                OpenPasSeg();
            } else {
                Modified = false;
            }
            return;
        case SegStatus::Missing:
            ui.Ask(Message::Text("Info"),
                   Message::Text("File " + fileName + " ").AddKey("KannNichtGeöffnetWerden"),
                   Buttons::Ok, Icon::Information);
            break;
        case SegStatus::UnknownMagic:
            ui.Ask(Message::Text("Info"), Message::Key("SpotdatenAlt"), Buttons::Ok,
                   Icon::Information);
            break;
        case SegStatus::Refused:
            ui.Ask(Message::Text("Info"),
                   Message::Text("File " + fileName + " ")
                       .AddKey("SegDateiUngültig")
                       .AddText("\r\n")
                       .AddKey(read.Reason),
                   Buttons::Ok, Icon::Information);
            break;
    }

    // The empty analysis, dated today.
    std::fill_n(Labels.Data.get(), Labels.Count(), uint16_t{0});
    Spots.Clear();
    QuantParams.fill(0);
    Geometry.fill(0.0f);
    Comment.fill('\0');
    Geometry[RegionY1] = static_cast<float>(ImgHeight() - 1);
    Geometry[RegionX1] = static_cast<float>(ImgWidth() - 1);
    LastChange = Today();
    CreationDate = LastChange;
    SpotCount = 0;
    Modified = true;
}

void GelDocument::OpenPasSeg() {
    // The older program ended the comment's last line with a CR alone; it is added only
    // where the terminator still fits into the 200 bytes.
    const std::size_t length = std::strlen(Comment.data());
    if (length < CommentSize - 1) {
        Comment[length] = '\r';
        Comment[length + 1] = '\0';
    }

    // Pictures that went through the older program can end in black columns on the right:
    // each of the last four columns whose top pixel is black takes the largest grey value
    // of the fifth column from the right. Narrower images have no such column to copy.
    if (ImgWidth() >= 5) {
        const int32_t source = ImgWidth() - 5;  // 0-based
        int32_t largest = 0;
        for (int32_t y = 0; y < ImgHeight(); ++y) {
            largest = std::max<int32_t>(largest, ImageData.Pixel0(source, y));
        }
        for (int32_t x = ImgWidth() - 4; x < ImgWidth(); ++x) {
            if (ImageData.Pixel0(x, 0) != 0) {
                continue;
            }
            for (int32_t y = 0; y < ImgHeight(); ++y) {
                ImageData.Pixel0(x, y) = static_cast<uint8_t>(largest);
            }
        }
    }
    Modified = true;
}

bool GelDocument::Save(UserInterface& ui, Progress& progress, const SaveStepHook& betweenSteps) {
    CalcChanges(progress);
    // The image, the segmentation file and the spot list are saved as one set: each is
    // written in full to a temporary file, and only when all three are on the disk do they
    // replace the old files, so that a full disk, a killed process or a second save of the
    // same gel never leaves a new image beside an old analysis.
    SaveSet files(SaveFiles(), betweenSteps);
    bool written = false;
    try {
        written = files.Lock() && WriteSaveFiles(files) && files.Commit();
    } catch (const std::bad_alloc&) {
        written = false;
    }
    if (!written) {
        ReportSaveFailure(files, ui);
        return false;
    }
    Modified = false;
    return true;
}

std::vector<SetFile> GelDocument::SaveFiles() const {
    return GelFiles(Caption);
}

bool GelDocument::WriteSaveFiles(SaveSet& files) {
    AtomicFile* image = files.Begin(ImageFile);
    return image != nullptr && WriteBmp(*image, ImageData) && files.Finish(ImageFile) &&
           SaveSeg(files);
}

void GelDocument::ReportSaveFailure(const SaveSet& files, UserInterface& ui) {
    Message text = Message::Text("File " + files.FailedFile() + " ");
    text.AddKey("KannNichtErstelltWerden");
    if (files.Reason() == SaveSet::Failure::Link) {
        text.AddText("\r\n").AddKey(SymbolicLinkKey);
    }
    ui.Ask(Message::Text("Info"), text, Buttons::Ok, Icon::Information);
}

bool GelDocument::SaveSeg(SaveSet& files) {
    LastChange = Today();
    AtomicFile* seg = files.Begin(SegmentationFile);
    if (seg == nullptr || !WriteSegFile(*seg, *this) || !files.Finish(SegmentationFile)) {
        return false;
    }
    AtomicFile* list = files.Begin(SpotListFile);
    return list != nullptr && WriteSpotList(*list, *this) && files.Finish(SpotListFile);
}

void GelDocument::CalcChanges(Progress& progress) {
    if (SpotsValid) {
        return;
    }
    LastChange = Today();
    Modified = true;
    progress.SetStatus(Message::Key("BearbeiteÄnderungen"));
    SpotsValid = Seg_kor(ImageData, Labels, QuantParams, progress, Spots, Geometry);
    progress.SetStatus(Message());
}

bool GelDocument::CloseQuery(UserInterface& ui, Progress& progress, bool inMatchset) {
    if (inMatchset || (!Modified && SpotsValid)) {
        return true;
    }
    switch (ui.Ask(Message::Text(Caption), Message::Key("SollÄnderungenSpeichern"),
                   Buttons::YesNoCancel, Icon::Question)) {
        case Answer::Yes:
            CalcChanges(progress);
            // A save that failed keeps the window open, so the changes are not lost.
            return Save(ui, progress);
        case Answer::No:
            return true;
        default:
            return false;
    }
}

int GelDocument::ExistingSpots() const {
    int count = 0;
    for (int spot = 1; spot <= std::min<int32_t>(SpotCount, MaxSpots); ++spot) {
        if (Spots.SpotX[spot] > 0) {
            ++count;
        }
    }
    return count;
}

void GelDocument::ComputeGreyRangeAndSpotCount() {
    for (int32_t y = 0; y < ImageData.Height; ++y) {
        for (int32_t x = 0; x < ImageData.Width; ++x) {
            const int32_t grey = ImageData.Pixel0(x, y);
            GreyMin = std::min(GreyMin, grey);
            GreyMax = std::max(GreyMax, grey);
        }
    }
    SpotCount = std::max(SpotCount, LargestSpotNumber(Labels));
}

}  // namespace gelmira
