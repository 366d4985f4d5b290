// The matchset commands of the main window: the windows around the matchset commands of the
// workspace (new, open, add image, save, save as, close), the automatic matching, the
// match status window, and the repaint of a spot whose match status changed.

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/FileDialog.h"
#include "app/MainWin.h"
#include "app/MatchDlg.h"
#include "app/MatchForm.h"
#include "app/SpotWin.h"
#include "app/WaitCursor.h"
#include "document/GelDocument.h"
#include "matching/Matching.h"

namespace gelmira {

namespace {

// Windows that accepted to close are freed now rather than when the program next waits for
// the user, so that their gels have left the workspace.
void FreeClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string AbsolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath().toStdString();
}

}  // namespace

MatchsetCommands TMainWin::matchsetCommands() {
    MatchsetCommands commands(documents_, Ui(), StatusLine());
    const QString point = Locale().decimalPoint();
    commands.DecimalSeparator = point.size() == 1 ? point.at(0).toLatin1() : '.';
    commands.ChooseMatchFile = [this](const std::string& proposed) {
        return chooseMatchFile(proposed);
    };
    return commands;
}

std::string TMainWin::chooseMatchFile(const std::string& proposed) {
    if (!proposed.empty()) {
        saveMatch_->InitialDir = QString::fromStdString(proposed);
    }
    const QString chosen = runFileDialog(*saveMatch_);
    return chosen.isEmpty() ? std::string() : AbsolutePath(chosen);
}

bool TMainWin::closeMatchset() {
    const MatchsetClosing closing = matchsetCommands().MatchsetSchliessen();
    if (!closing.Closed) {
        return false;
    }
    matchForm_->hide();
    // The gels no longer belong to a matchset: their windows close instead of minimising,
    // and nothing is left for them to ask.
    for (const GelDocument* document : closing.Gels) {
        if (TSpotWin* gel = gelWindows_.value(document)) {
            if (QMdiSubWindow* window = gel->SubWindow()) {
                window->close();
            } else {
                gel->close();
            }
        }
    }
    FreeClosedWindows();
    const bool docOpen = !GelWindows().isEmpty();
    UpDateSpeed(docOpen, docOpen ? toolMode_ : Tool::None);
    return true;
}

bool TMainWin::closeMatchsetOrGels() {
    if (documents_.Matchset.IsOpen) {
        if (!closeMatchset()) {
            return false;
        }
    } else {
        // Each gel asks about its own unsaved changes; one the user keeps stops the rest.
        for (QMdiSubWindow* window : workspace_->subWindowList()) {
            if (!window->close()) {
                break;
            }
        }
        FreeClosedWindows();
    }
    return GelWindows().isEmpty() && documents_.Gels().empty();
}

void TMainWin::showMatchForm() {
    // Placed once shown, when the window has its final size.
    matchForm_->show();
    const QRect area = workspace_->viewport()->rect();
    const QPoint corner = workspace_->viewport()->mapToGlobal(area.topRight());
    matchForm_->move(corner.x() + 1 - matchForm_->frameGeometry().width(), corner.y());
    matchForm_->raise();
    matchForm_->Grid()->update();
}

QList<TMatchForm::Gel> TMainWin::matchsetGels() const {
    QList<TMatchForm::Gel> gels;
    const MatchType& matchset = documents_.Matchset;
    if (!matchset.IsOpen) {
        return gels;
    }
    const TSpotWin* active = ActiveGel();
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        const GelDocument* document = matchset.Images[image];
        const TSpotWin* gel = gelWindows_.value(document);
        gels.append({QString::fromStdString(document->Caption), gel != nullptr && gel == active});
    }
    return gels;
}

void TMainWin::refreshMatchStatusGrid(TSpotWin* /*gel*/) {
    matchForm_->Grid()->update();
}

void TMainWin::matchStatusChanged(int32_t image, int32_t spot) {
    const MatchType& matchset = documents_.Matchset;
    if (image < 1 || image > matchset.ImageCount) {
        return;
    }
    // The check while a matchset opens runs before its gels have windows, which then paint
    // the gels whole.
    const GelDocument* document = matchset.Images[image];
    TSpotWin* gel = gelWindows_.value(document);
    if (gel == nullptr) {
        return;
    }
    const PixelBox box = document->Bereich(spot);
    if (box == GelDocument::NoSpotBox) {
        return;
    }
    // The outline lies outside the box; the extra pixel on the left and top takes in what a
    // box one pixel short of the spot would miss.
    gel->SpotFrames({box.Left - 2, box.Top - 2, box.Right + 1, box.Bottom + 1});
}

void TMainWin::refreshGelCaptions() {
    for (TSpotWin* gel : GelWindows()) {
        gel->setWindowTitle(QString::fromStdString(gel->Document().Caption));
    }
    matchForm_->Grid()->update();
}

void TMainWin::NeuesMatchsetExecute() {
    if (!closeMatchsetOrGels()) {
        return;
    }
    const QString path = runFileDialog(*openDialog_);
    if (path.isEmpty()) {
        return;
    }
    GelDocument* document = matchsetCommands().NeuesMatchset(AbsolutePath(path));
    if (document == nullptr) {
        return;
    }
    showMatchForm();
    showGelWindow(*document);
    toolCommand(Tool::LandmarksSetzen);
}

void TMainWin::BildHinzufuegenExecute() {
    if (!documents_.Matchset.IsOpen) {
        return;
    }
    MatchsetCommands commands = matchsetCommands();
    if (!commands.MayAddImage()) {
        return;
    }
    const QString path = runFileDialog(*openDialog_);
    if (path.isEmpty()) {
        return;
    }
    if (GelDocument* document = commands.BildHinzufuegen(AbsolutePath(path))) {
        showGelWindow(*document);
        matchForm_->Grid()->update();
    }
}

void TMainWin::MatchsetOeffnenExecute() {
    if (!closeMatchsetOrGels()) {
        return;
    }
    const QString path = runFileDialog(*openMatch_);
    if (path.isEmpty()) {
        return;
    }
    const QFileInfo file(path);
    openDialog_->InitialDir = file.absolutePath();
    openMatch_->InitialDir = file.absolutePath();
    if (!matchsetCommands().MatchsetOeffnen(AbsolutePath(path))) {
        return;
    }
    const MatchType& matchset = documents_.Matchset;
    for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
        showGelWindow(*matchset.Images[image]);
    }
    UpDateSpeed(true, toolMode_ == Tool::None ? Tool::AnalyseZeigen : toolMode_);
    showMatchForm();
}

void TMainWin::MatchsetSichernExecute() {
    if (!documents_.Matchset.IsOpen) {
        return;
    }
    // A matchset that has no file yet is saved as one the user names.
    if (documents_.Matchset.FileName.empty()) {
        MatchsetSichernUnterExecute();
        return;
    }
    const WaitCursor wait;
    matchsetCommands().MatchsetSichern();
}

void TMainWin::MatchsetSichernUnterExecute() {
    if (!documents_.Matchset.IsOpen) {
        return;
    }
    const std::string chosen = chooseMatchFile(documents_.Matchset.FileName);
    if (chosen.empty()) {
        return;
    }
    {
        const WaitCursor wait;
        matchsetCommands().MatchsetSichernUnter(chosen);
    }
    // The gels were saved into the matchset's folder.
    refreshGelCaptions();
}

void TMainWin::MatchsetSchliessenExecute() {
    if (documents_.Matchset.IsOpen) {
        closeMatchset();
    }
}

void TMainWin::AutomatischesMatchingExecute() {
    MatchType& matchset = documents_.Matchset;
    if (!matchset.IsOpen) {
        return;
    }
    if (toolMode_ == Tool::Spotgraphen) {
        closeSpotGraphWindows();
    }
    // Refused, with its message, before the dialog asks anything.
    if (matchset.LandmarkCount < 3) {
        AutomatischesMatching(matchset, CaptureNormal, Ui(), StatusLine());
        return;
    }
    matchDlg_->SetUserInterface(&Ui());
    if (runDialog(*matchDlg_) != QDialog::Accepted) {
        return;
    }
    {
        const WaitCursor wait;
        AutomatischesMatching(matchset, matchDlg_->Capture(), Ui(), StatusLine());
    }
    for (TSpotWin* gel : GelWindows()) {
        gel->SpotFrames(gel->WholeImage());
    }
}

}  // namespace gelmira
