#pragma once

// One gel image with its analysis: the raster, the label map, the spot table and the
// analysis data of its segmentation file. The workspace owns the open ones; the gel window
// (TSpotWin) shows one through its own view (GelView), and the command-line tool uses it
// without any window.
//
// Coordinates: SpotX/SpotY and the accessors used by the algorithms are 1-based with
// y = 1 at the top; files, painting and the mouse use 0-based pixels.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/PixelBox.h"
#include "core/SaveSet.h"
#include "core/SpotTable.h"
#include "detection/Detection.h"
#include "document/LabelUndo.h"

namespace gelmira {

// Message key of the refusal of an analysis or spot list that is a symbolic link. An image
// or analysis too large for the memory there is gives OutOfMemoryKey.
inline constexpr const char* SymbolicLinkKey = "DateiIstSymlink";

constexpr int CommentSize = 200;  // bytes, zero-terminated inside

class GelDocument {
public:
    GelDocument() = default;
    GelDocument(const GelDocument&) = delete;
    GelDocument& operator=(const GelDocument&) = delete;

    // Reads the bitmap `fileName` and its analysis. A file that is not an uncompressed
    // 8-bit bottom-up bitmap, and an image too large for the memory there is, is refused
    // through `ui` and leaves the document unchanged; the result says whether the image
    // was opened. A save of the gel that was interrupted is finished (or, when it had not
    // got that far, cleared away) first.
    bool Open(const std::string& fileName, UserInterface& ui, Progress& progress);
    // Writes the image back to Caption, then its analysis, all three files or none: each
    // is written to a temporary file first, and they replace the old files only when all
    // of them were written (see SaveSet). Saves of one gel wait for each other, also
    // between processes. An analysis or spot list that is a symbolic link is refused, not
    // written through. The result says whether everything was written; a failure is
    // reported through `ui`. `betweenSteps` lets a test stop the save at every step.
    bool Save(UserInterface& ui, Progress& progress, const SaveStepHook& betweenSteps = {});
    // The parts of Save for a caller that saves the gel together with other files (a
    // matchset): the gel's files in the order of its save set; writing all of them into
    // the temporary files of such a set, which the caller has locked and commits, without
    // replacing anything yet; and the message Save gives when the set failed.
    std::vector<SetFile> SaveFiles() const;
    bool WriteSaveFiles(SaveSet& files);
    static void ReportSaveFailure(const SaveSet& files, UserInterface& ui);

    // Loads the analysis from the segmentation file beside the image. A missing file, one of
    // an unknown format and one that is damaged or belongs to another image are reported
    // through `ui` and give the empty analysis (dated today, Modified set); the refused file
    // itself is left alone until the user saves. An older-format file is converted and
    // leaves the document modified, so that it is written back in the current format.
    void OpenSeg(UserInterface& ui);
    // Brings the spot table up to date with Labels when SpotsValid is false.
    void CalcChanges(Progress& progress);

    // Asks about unsaved changes before the window closes: true when it may close. Inside
    // an open matchset nothing is asked.
    bool CloseQuery(UserInterface& ui, Progress& progress, bool inMatchset);

    // The number of spots that exist (SpotX > 0) among 1..SpotCount.
    int ExistingSpots() const;

    // The rectangle that encloses a spot. Found by growing a rectangle from a pixel of the
    // spot near its reference point, which gives a rectangle one pixel larger than the spot
    // on every side; when no such pixel is found, by scanning the whole image, which gives
    // the spot's bounding box itself, or (when the spot has no pixel) the inverted box from
    // column ImgWidth and row ImgHeight to column and row 0 (1-based). An unused spot
    // number gives NoSpotBox.
    PixelBox Bereich(int32_t spot) const;
    // Bereich of an unused spot number: 0, 0, 0, 0 in 1-based pixels, which callers treat as
    // nothing to do.
    static constexpr PixelBox NoSpotBox = PixelBox::FromOneBased(0, 0, 0, 0);
    // Moves the reference point of a spot to the centre of its Bereich rectangle.
    void NeuerSchwerpunkt(int32_t spot);

    // Detects the spots of the whole image with the given parameters and rebuilds the spot
    // table: the pipeline on working copies of ImageData (which stays as it is), then the
    // recomputation of the table, SpotCount = the largest spot number. An image the
    // detection refuses (too large, too small) leaves the document as it was; so does
    // running out of memory, which is the image being too large for the analysis
    // (ImageTooLarge).
    DetectionResult Quantisieren(const DetectionSettings& settings, Progress& progress);
    // Moves every spot's reference pixel to the centre of its bounding box, as the
    // quantification command does after detection.
    void SetReferencePixels();

    // What the quantification command did to the gel.
    struct Quantification {
        DetectionResult Result = DetectionResult::Completed;
        // False when the detection refused the gel: the analysis is as it was.
        bool Changed = false;
        // The warning for the user, empty when the detection completed. Shown after the new
        // analysis (cut short when the spot numbers ran out), or instead of it on a refusal.
        Message Warning;
    };
    // The quantification command on the whole gel, for the window and the batch tool alike:
    // Quantisieren and, unless the detection refused the gel, SetReferencePixels.
    Quantification Quantify(const DetectionSettings& settings, Progress& progress);

    std::string Caption;  // full path of the image file; the document's identity

    // The image size in pixels, that of the raster itself (the bitmap reader accepts no side
    // beyond 16 bits).
    int32_t ImgWidth() const { return ImageData.Width; }
    int32_t ImgHeight() const { return ImageData.Height; }

    int32_t GreyMin = 255, GreyMax = 0;
    bool Modified = false;
    bool SpotsValid = true;
    int32_t SpotCount = 0;  // highest spot number in use

    TQuantParams QuantParams{};
    TGeometry Geometry{};
    TSpotTable Spots;

    TByteArray ImageData;  // grey values, 0 black .. 255 white, rows bottom-up
    TWordArray Labels;     // spot number per pixel, read as signed; below 1 is background
    // The one-level undo of the last shape edit: the rectangle it changed and the labels
    // there before it, not a copy of the whole map.
    LabelUndo UndoLabels;
    bool UndoValid = false;

    // The magic wand's random samples: seeded with 1 when the gel is opened or made, so that
    // the same clicks give the same spots everywhere.
    std::minstd_rand WandRandom{1};

    double LastChange = 0.0;                  // day count since 30 December 1899
    double CreationDate = 0.0;                // day count since 30 December 1899
    std::array<char, CommentSize> Comment{};  // lines separated by CR LF

private:
    // Finishes an analysis just taken over from an older-format file: the comment gets a
    // closing CR, the right edge of the raster is repaired, the document is modified.
    void OpenPasSeg();
    // Writes the segmentation file and the spot list into their temporary files of the
    // save set and finishes them.
    bool SaveSeg(SaveSet& files);
    void ComputeGreyRangeAndSpotCount();
};

}  // namespace gelmira
