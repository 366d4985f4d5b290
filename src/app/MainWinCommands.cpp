// The commands the main window carries out itself, the tool modes and their enabling, and
// the language and help of the program.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <map>
#include <string_view>

#include "app/AttrForm.h"
#include "app/CommandTable.h"
#include "app/FileDialog.h"
#include "app/HelpWin.h"
#include "app/ImageInfo.h"
#include "app/InfoForm.h"
#include "app/Language.h"
#include "app/MainWin.h"
#include "app/QuantDlg.h"
#include "app/SpotInfoWin.h"
#include "app/SpotWin.h"
#include "app/SuchenWin.h"
#include "app/WaitCursor.h"
#include "app/ZoomLadder.h"
#include "document/GelDocument.h"
#include "editing/BackgroundRemoval.h"
#include "editing/ShrinkAndGrow.h"

namespace gelmira {

// Leaves the old mode first: the spot info and search windows are hidden, the graph windows
// closed, the profile lines erased and the tags switched off. Then it stores the new mode, shows
// tags again where the new mode uses them, re-enables every command from its rule, and, with a
// document open, sets the tool buttons and the mode check marks to match the new mode.
void TMainWin::UpDateSpeed(bool docOpen, Tool newMode) {
    const Tool oldMode = toolMode_;
    // The gel list is read once and used by every step below, so all of them act on the same
    // windows.
    const QList<TSpotWin*> gels = GelWindows();
    if (oldMode == Tool::AnalyseZeigen && newMode != Tool::AnalyseZeigen) {
        hideSpotInfoWindows();
    }
    if (oldMode == Tool::Spotgraphen && newMode != Tool::Spotgraphen) {
        closeSpotGraphWindows();
    }
    if (oldMode == Tool::Intensitaetsprofil && newMode != Tool::Intensitaetsprofil) {
        for (TSpotWin* gel : gels) {
            gel->EraseProfileLine();
        }
    }
    // Tags are switched off even when the new mode also shows them; a change between two tag modes
    // hides the tags here and draws them again below.
    if (ShowsTags(oldMode)) {
        for (TSpotWin* gel : gels) {
            gel->Tags(false);
        }
    }
    // Stored only after the clean-up above, whose tests need the old mode.
    toolMode_ = newMode;
    if (ShowsTags(newMode)) {
        for (TSpotWin* gel : gels) {
            gel->Tags(true);
            // Only landmark setting refreshes the match status grid; refreshMatchStatusGrid
            // ignores its argument and updates the grid, so it runs once for each gel.
            if (newMode == Tool::LandmarksSetzen) {
                refreshMatchStatusGrid(gel);
            }
        }
    }

    constexpr bool twain = false;  // no scanner source manager yet
    // Every command of the table must have an action under its name, since the looked-up action is
    // used without a check; its enabling depends only on the open document, the open matchset and
    // the scanner flag.
    for (const CommandInfo& info : Commands()) {
        actions_.value(info.Name)->setEnabled(
            IsEnabled(info.Enabled, docOpen, documents_.Matchset.IsOpen, twain));
    }

    // With no document open, the buttons and check marks keep the state they had.
    if (docOpen) {
        // Exactly one button is pressed, or none when the mode has no button; the group
        // would not let go of the last pressed one.
        const QString pressed = QString::fromLatin1(ToolButtonOfMode(newMode));
        editButtons_->setExclusive(false);
        for (QAbstractButton* button : editButtons_->buttons()) {
            button->setChecked(!pressed.isEmpty() && button->objectName() == pressed);
        }
        // Exclusivity comes back only after the loop, when at most one button is checked.
        editButtons_->setExclusive(true);
        // A null result means the new mode has no menu command, and then no mode command stays
        // checked.
        const char* checked = CommandOfMode(newMode);
        // Walks every tool value from AnalyseZeigen to LastTool by number, so those values must
        // lie in one unbroken run; commands are compared by their text, not by pointer.
        for (auto number = static_cast<uint8_t>(Tool::AnalyseZeigen);
             number <= static_cast<uint8_t>(LastTool); ++number) {
            const char* command = CommandOfMode(static_cast<Tool>(number));
            actions_.value(command)->setChecked(
                checked != nullptr && std::string_view(command) == std::string_view(checked));
        }
    }
}

// Tool commands switch the mode through toolCommand and then do their extra step; every other
// command is looked up by name in a fixed table, and a name not in the table does nothing.
void TMainWin::runCommand(const CommandInfo& command) {
    QAction* action = actions_.value(command.Name);
    // A handler that reads isChecked then sees the state from before the click; DeutschExecute,
    // for one, returns at once when its mark is already set.
    if (command.Check == CheckMark::Program) {
        // The click has toggled the mark; the command decides about it itself.
        action->setChecked(!action->isChecked());
    }
    if (command.Mode != Tool::None) {
        // The search looks in the active gel; without one there is nothing to search.
        const bool search = std::string_view(command.Name) == "SpotSuchen";
        if (search && ActiveGel() == nullptr) {
            return;
        }
        // The mode changes before the search window opens or the histograms are drawn.
        toolCommand(command.Mode);
        if (search) {
            showSpotSearchWindow();
        } else if (std::string_view(command.Name) == "Intensitaetsprofil") {
            // The profile mode draws the histogram in every gel window, not only the active one.
            for (TSpotWin* gel : GelWindows()) {
                gel->Histogramm();
            }
        }
        return;
    }
    using Handler = void (TMainWin::*)();
    // Built once, on the first call; its keys are string literals, so the views in the map stay
    // valid for the whole run.
    static const std::map<std::string_view, Handler> handlers = {
        {"Oeffnen", &TMainWin::OeffnenExecute},
        {"DateiSichern", &TMainWin::DateiSichernExecute},
        {"DateiAlleSichern", &TMainWin::DateiAlleSichernExecute},
        {"BildInfo", &TMainWin::BildInfoExecute},
        {"BildAttribute", &TMainWin::BildAttributeExecute},
        {"HintergrundEntfernen", &TMainWin::HintergrundEntfernenExecute},
        {"ShrinkAndGrow", &TMainWin::ShrinkAndGrowExecute},
        {"NeuesMatchset", &TMainWin::NeuesMatchsetExecute},
        {"MatchsetOeffnen", &TMainWin::MatchsetOeffnenExecute},
        {"MatchsetSichern", &TMainWin::MatchsetSichernExecute},
        {"MatchsetSichernUnter", &TMainWin::MatchsetSichernUnterExecute},
        {"MatchsetSchliessen", &TMainWin::MatchsetSchliessenExecute},
        {"BildHinzufuegen", &TMainWin::BildHinzufuegenExecute},
        {"AutomatischesMatching", &TMainWin::AutomatischesMatchingExecute},
        {"Quantisierung", &TMainWin::QuantisierungExecute},
        {"Beenden", &TMainWin::BeendenExecute},
        {"ZoomIn", &TMainWin::ZoomInExecute},
        {"ZoomNormal", &TMainWin::ZoomNormalExecute},
        {"ZoomOut", &TMainWin::ZoomOutExecute},
        {"KontrastErhoehen", &TMainWin::KontrastErhoehenExecute},
        {"KontrastNormal", &TMainWin::KontrastNormalExecute},
        {"KontrastVerringern", &TMainWin::KontrastVerringernExecute},
        {"HellErhoehen", &TMainWin::HellErhoehenExecute},
        {"HellNormal", &TMainWin::HellNormalExecute},
        {"HellVerringern", &TMainWin::HellVerringernExecute},
        {"SymbolleisteDatei", &TMainWin::SymbolleisteDateiExecute},
        {"SymbolleisteEdit", &TMainWin::SymbolleisteEditExecute},
        {"SymbolleisteZoom", &TMainWin::SymbolleisteZoomExecute},
        {"SymbolleisteAnsicht", &TMainWin::SymbolleisteAnsichtExecute},
        {"Statuszeile", &TMainWin::StatuszeileExecute},
        {"WindowCascade", &TMainWin::WindowCascadeExecute},
        {"WindowTileHorizontal", &TMainWin::WindowTileHorizontalExecute},
        {"WindowTileVertical", &TMainWin::WindowTileVerticalExecute},
        {"WindowArrange", &TMainWin::WindowArrangeExecute},
        {"WindowClose", &TMainWin::WindowCloseExecute},
        {"WindowMinimizeAll", &TMainWin::WindowMinimizeAllExecute},
        {"Deutsch", &TMainWin::DeutschExecute},
        {"Englisch", &TMainWin::EnglischExecute},
        {"Undo", &TMainWin::UndoExecute},
        {"Kopieren", &TMainWin::KopierenExecute},
        {"Drehen180", &TMainWin::Drehen180Execute},
        {"Drehen90imUZS", &TMainWin::Drehen90imUZSExecute},
        {"Drehen90gegenUZS", &TMainWin::Drehen90gegenUZSExecute},
        {"HorizontalSpiegeln", &TMainWin::HorizontalSpiegelnExecute},
        {"VertikalSpiegeln", &TMainWin::VertikalSpiegelnExecute},
        {"DelGesaettigte", &TMainWin::DelGesaettigteExecute},
        {"DelDruck", &TMainWin::DelDruckExecute},
        {"DelEichspots", &TMainWin::DelEichspotsExecute},
        {"DelPiMol", &TMainWin::DelPiMolExecute},
    };
    if (const auto handler = handlers.find(command.Name); handler != handlers.end()) {
        (this->*handler->second)();
    }
}

// Always passes true for an open document; a mode without a cursor leaves each gel's cursor as it
// was.
void TMainWin::toolCommand(Tool mode) {
    UpDateSpeed(true, mode);
    if (const std::optional<QCursor> cursor = ToolModeCursor()) {
        for (TSpotWin* gel : GelWindows()) {
            gel->SetToolCursor(*cursor);
        }
    }
}

// A set fileChooser_ takes the place of the dialog; callers read an empty result as a cancelled
// choice.
QString TMainWin::runFileDialog(TFileDialog& dialog) {
    return fileChooser_ ? fileChooser_(dialog) : dialog.Execute(this);
}

// A set dialogRunner_ takes the place of exec; callers compare the result with QDialog::Accepted.
int TMainWin::runDialog(QDialog& dialog) {
    return dialogRunner_ ? dialogRunner_(dialog) : dialog.exec();
}

// Both windows are hidden, not closed, so they keep their state for the next time the mode is
// chosen.
void TMainWin::hideSpotInfoWindows() {
    spotInfoWin_->hide();
    suchenWin_->hide();
}

// Raising and activating bring the window to the front when it was already shown behind others.
void TMainWin::showSpotSearchWindow() {
    suchenWin_->show();
    suchenWin_->raise();
    suchenWin_->activateWindow();
}

void TMainWin::OeffnenExecute() {
    const QString path = runFileDialog(*openDialog_);
    // An empty path is a cancelled dialog; nothing is opened.
    if (!path.isEmpty()) {
        OpenImage(path);
    }
}

// Returns false when a matchset is open or the workspace cannot open the file; only on success is
// a window shown and the dialogs' start folder changed.
bool TMainWin::OpenImage(const QString& path) {
    // Every open gel belongs to the open matchset; a single image has no place beside it.
    if (documents_.Matchset.IsOpen) {
        return false;
    }
    const QFileInfo file(path);
    // The workspace gets the absolute path, whatever form the dialog returned.
    GelDocument* document =
        documents_.Open(file.absoluteFilePath().toStdString(), Ui(), StatusLine());
    if (document == nullptr) {
        return false;
    }
    // The first image starts in analyse mode; an image opened later keeps the current mode.
    if (toolMode_ == Tool::None) {
        UpDateSpeed(true, Tool::AnalyseZeigen);
    }
    showGelWindow(*document);
    // Both open dialogs start in this image's folder next time.
    openDialog_->InitialDir = file.absolutePath();
    openMatch_->InitialDir = file.absolutePath();
    return true;
}

void TMainWin::DateiSichernExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        const WaitCursor wait;
        gel->Document().Save(Ui(), StatusLine());
    }
}

// One wait cursor covers the saving of every gel window in turn.
void TMainWin::DateiAlleSichernExecute() {
    const WaitCursor wait;
    for (TSpotWin* gel : GelWindows()) {
        gel->Document().Save(Ui(), StatusLine());
    }
}

// The dialog is given the active gel's document, view and comment; after it closes, accepted or
// not, it lets go of the document. Only when accepted is the comment taken over and the
// quantification run.
void TMainWin::QuantisierungExecute() {
    TSpotWin* gel = ActiveGel();
    if (gel == nullptr) {
        return;
    }
    GelDocument& document = gel->Document();
    quantDlg_->SetDocument(&document, &gel->View());
    quantDlg_->SetUserInterface(&Ui());
    quantDlg_->SetComment(document.Comment);
    const int result = runDialog(*quantDlg_);
    quantDlg_->SetDocument(nullptr);
    if (result != QDialog::Accepted) {
        return;
    }
    document.Comment = quantDlg_->Comment();
    // Also when the detection refuses the gel: the new comment must not be lost on closing.
    document.Modified = true;
    const WaitCursor wait;
    // The new outlines are painted by the window from the edit's notice.
    const GelDocument::Quantification quantification =
        gel->Edits().Quantify(quantDlg_->Settings(), StatusLine());
    // Only a quantification that changed the gel resets the status line.
    if (quantification.Changed) {
        StatusLine().SetStatus(Message());
    }
    // A warning is shown whether or not the gel changed.
    if (!quantification.Warning.Empty()) {
        Ui().Ask(Message::Text("Gelmira"), quantification.Warning, Buttons::Ok, Icon::Warning);
    }
}

void TMainWin::HintergrundEntfernenExecute() {
    TSpotWin* gel = ActiveGel();
    if (gel == nullptr) {
        return;
    }
    // The image itself changes, and the undo keeps only the label map.
    if (Ui().Ask(Message::Text("Gelmira"), Message::Key(RemoveBackgroundQuestionKey),
                 Buttons::YesNo, Icon::Question) != Answer::Yes) {
        return;
    }
    const WaitCursor wait;
    HintergrundEntfernen(gel->Edits(), Ui());
}

// Refuses to start on a gel that is already busy, which can happen while events are being
// processed during another fit.
void TMainWin::ShrinkAndGrowExecute() {
    TSpotWin* gel = ActiveGel();
    if (gel == nullptr || gel->IsBusy()) {
        return;
    }
    const WaitCursor wait;
    // The windows go on repainting while the spots are fitted; the user's clicks and keys
    // wait, so that no other command reaches the gel, and the gel window stays open.
    ShrinkGrowOptions options;
    options.ProcessMessages = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    gel->SetBusy(true);
    const ShrinkGrowOutcome outcome = ShrinkAndGrow(gel->Edits(), StatusLine(), options);
    gel->SetBusy(false);
    // The icon tells a warning after a change (Information) from one where nothing changed
    // (Warning).
    if (!outcome.Warning.Empty()) {
        Ui().Ask(Message::Text("Gelmira"), outcome.Warning, Buttons::Ok,
                 outcome.Changed ? Icon::Information : Icon::Warning);
    }
}

void TMainWin::UndoExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        const WaitCursor wait;
        gel->Edits().Undo(Ui(), StatusLine());
    }
}

void TMainWin::KopierenExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        const WaitCursor wait;
        gel->Kopieren();
    }
}

// Shared by the five rotate and mirror commands; with no active gel nothing happens.
void TMainWin::transformActiveGel(LabelTransform transform) {
    if (TSpotWin* gel = ActiveGel()) {
        const WaitCursor wait;
        gel->Transformieren(transform);
    }
}

void TMainWin::Drehen180Execute() {
    transformActiveGel(LabelTransform::Rotate180);
}

void TMainWin::Drehen90imUZSExecute() {
    transformActiveGel(LabelTransform::RotateClockwise);
}

void TMainWin::Drehen90gegenUZSExecute() {
    transformActiveGel(LabelTransform::RotateCounterClockwise);
}

// "Horizontal spiegeln" flips in the horizontal direction: left and right exchanged.
void TMainWin::HorizontalSpiegelnExecute() {
    transformActiveGel(LabelTransform::MirrorLeftRight);
}

// "Vertikal spiegeln": top and bottom exchanged.
void TMainWin::VertikalSpiegelnExecute() {
    transformActiveGel(LabelTransform::MirrorTopBottom);
}

// Without an active gel nothing is asked; Cancel leaves the marks as they are. The tags are
// switched off before the marks are cleared and on after, so they are drawn again from the cleared
// marks.
void TMainWin::clearMarksOfActiveGel(MarkKind kind, const char* key) {
    TSpotWin* gel = ActiveGel();
    if (gel == nullptr || Ui().Ask(Message::Text("Gelmira"), Message::Key(key), Buttons::OkCancel,
                                   Icon::Warning) != Answer::Ok) {
        return;
    }
    gel->Tags(false);
    ClearMarks(gel->Document(), kind);
    gel->Tags(true);
}

void TMainWin::DelGesaettigteExecute() {
    // The key selects the text of the question, not the marks to clear.
    clearMarksOfActiveGel(MarkKind::Saturated, "MarkierungGesättigteLöschen");
}

void TMainWin::DelDruckExecute() {
    clearMarksOfActiveGel(MarkKind::Print, "MarkierungDruckLöschen");
}

void TMainWin::DelEichspotsExecute() {
    clearMarksOfActiveGel(MarkKind::Calibration, "MarkierungEichLöschen");
}

void TMainWin::DelPiMolExecute() {
    clearMarksOfActiveGel(MarkKind::Marker, "MarkierungPILöschen");
}

void TMainWin::BildInfoExecute() {
    TSpotWin* gel = ActiveGel();
    if (gel == nullptr) {
        return;
    }
    GelDocument& document = gel->Document();
    // The changes are recalculated only for a gel whose RegionSet parameter is non-zero.
    if (document.QuantParams[RegionSet] != 0) {
        document.CalcChanges(StatusLine());
    }
    // Texts come from the loaded language and dates are formatted in the current locale, so the
    // information follows the chosen language.
    const QString text = ImageInfoText(
        document, [this](const char* key) { return Lookup(key); },
        [this](double date) { return DateTimeText(date, Locale()); });
    Ui().Ask(Message::Text(document.Caption), Message::Text(text.toStdString()), Buttons::Ok,
             Icon::Information);
}

void TMainWin::BildAttributeExecute() {
    TSpotWin* gel = ActiveGel();
    if (gel == nullptr) {
        return;
    }
    // The window title changes only when the attribute form reports a change.
    if (DateiAttr(*attrForm_, gel->Document(), documents_, Ui(), Locale(), dialogRunner_)) {
        gel->setWindowTitle(QString::fromStdString(gel->Document().Caption));
    }
}

void TMainWin::BeendenExecute() {
    // Closing goes through closeEvent, which may keep the program open.
    close();
}

void TMainWin::closeEvent(QCloseEvent* event) {
    // Settings are saved even when the close is then refused.
    saveSettings();
    // A matchset the user keeps open keeps its gels, and with them the program.
    if (documents_.Matchset.IsOpen && !closeMatchset()) {
        event->ignore();
        return;
    }
    // Every gel window asks about its own unsaved changes; the program ends only when all
    // of them have closed. A gel kept open (Cancel, or a failed save) keeps the program
    // open, and the gels after it are not asked.
    for (QMdiSubWindow* window : workspace_->subWindowList()) {
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    // Even when every sub window accepted, a gel window still listed keeps the program open.
    if (!GelWindows().isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TMainWin::ZoomInExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        // At the last zoom step ZoomInStep yields nothing and the zoom stays.
        zoomTo(ZoomInStep(gel->View().Zoom));
    }
}

void TMainWin::ZoomOutExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        zoomTo(ZoomOutStep(gel->View().Zoom));
    }
}

void TMainWin::ZoomNormalExecute() {
    // Normal size goes through applyZoom, so it reaches every gel when zooming all applies.
    applyZoom(100);
}

void TMainWin::zoomTo(const std::optional<float>& zoom) {
    if (zoom.has_value()) {
        applyZoom(ZoomPercent(*zoom));
    }
}

// All gels take the zoom only when ZoomInAll is checked and a matchset is open; otherwise only the
// active gel, and with none nothing changes.
void TMainWin::applyZoom(int percent) {
    if (Action("ZoomInAll")->isChecked() && documents_.Matchset.IsOpen) {
        for (TSpotWin* gel : GelWindows()) {
            gel->NewZoom(percent);
        }
    } else if (TSpotWin* gel = ActiveGel()) {
        gel->NewZoom(percent);
    }
}

// The contrast and brightness commands each act only on the active gel.
void TMainWin::KontrastErhoehenExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        gel->KontrastPlus();
    }
}

void TMainWin::KontrastNormalExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        gel->KontrastNorm();
    }
}

void TMainWin::KontrastVerringernExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        gel->KontrastMinus();
    }
}

void TMainWin::HellErhoehenExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        gel->HellPlus();
    }
}

void TMainWin::HellNormalExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        gel->HellNorm();
    }
}

void TMainWin::HellVerringernExecute() {
    if (TSpotWin* gel = ActiveGel()) {
        gel->HellMinus();
    }
}

// The bar follows the action's check mark as it stands when the command runs.
void TMainWin::showBar(const char* command, QWidget* bar) {
    bar->setVisible(Action(command)->isChecked());
}

void TMainWin::SymbolleisteDateiExecute() {
    showBar("SymbolleisteDatei", toolBars_.value("ToolBarDatei"));
}
void TMainWin::SymbolleisteEditExecute() {
    showBar("SymbolleisteEdit", toolBars_.value("ToolBarEdit"));
}
void TMainWin::SymbolleisteZoomExecute() {
    showBar("SymbolleisteZoom", toolBars_.value("ToolBarZoom"));
}
void TMainWin::SymbolleisteAnsichtExecute() {
    showBar("SymbolleisteAnsicht", toolBars_.value("ToolBarAnsicht"));
}
void TMainWin::StatuszeileExecute() {
    showBar("Statuszeile", bottomPanel_);
}

void TMainWin::WindowCascadeExecute() {
    // Qt's own cascade; tiling and arranging below are done by hand.
    workspace_->cascadeSubWindows();
}

// Horizontal tiling puts the windows above each other, each as wide as the workspace;
// vertical tiling puts them side by side. Minimised windows keep their place.
void TMainWin::tileWindows(Qt::Orientation orientation) {
    // Hidden and minimised windows are left out, in the order they were created.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : workspace_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized() && window->isVisible()) {
            windows.append(window);
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    const QRect area = workspace_->viewport()->rect();
    // Bands come from integer division over the window count: height 500 and three windows give
    // tops 0, 166 and 333 and bottoms 166, 333 and 500, so bands meet with no gap and the last
    // ends at the edge.
    const int count = static_cast<int>(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = windows[i];
        // A maximised window is made normal first, so the geometry below applies.
        window->showNormal();
        if (orientation == Qt::Horizontal) {
            const int top = area.height() * i / count;
            const int bottom = area.height() * (i + 1) / count;
            window->setGeometry(0, top, area.width(), bottom - top);
        } else {
            const int left = area.width() * i / count;
            const int right = area.width() * (i + 1) / count;
            window->setGeometry(left, 0, right - left, area.height());
        }
    }
}

void TMainWin::WindowTileHorizontalExecute() {
    tileWindows(Qt::Horizontal);
}

void TMainWin::WindowTileVerticalExecute() {
    tileWindows(Qt::Vertical);
}

void TMainWin::WindowArrangeExecute() {
    // Minimised windows in rows along the bottom of the workspace, the first row lowest.
    const QRect area = workspace_->viewport()->rect();
    // x runs along the current row; rowBottom is that row's lower edge, starting at the
    // workspace's bottom.
    int x = 0;
    int rowBottom = area.height();
    for (QMdiSubWindow* window : workspace_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized()) {
            continue;
        }
        const QSize size = window->size();
        // With width 300 and windows 160 wide and 30 high, the first goes at x 0 and the second,
        // not fitting beside it, starts a new row 30 higher; the test on x keeps a window wider
        // than the area from leaving an empty row.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            // The row rises by the height of the window that starts it, so windows of mixed height
            // can overlap.
            rowBottom -= size.height();
        }
        window->move(x, rowBottom - size.height());
        x += size.width();
    }
}

void TMainWin::WindowCloseExecute() {
    workspace_->closeActiveSubWindow();
}

void TMainWin::WindowMinimizeAllExecute() {
    const QList<QMdiSubWindow*> windows = workspace_->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the topmost window last, so the walk minimises from the top down.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        (*window)->showMinimized();
    }
}

void TMainWin::DeutschExecute() {
    // Choosing the language already in use does nothing.
    if (Action("Deutsch")->isChecked()) {
        return;
    }
    // Both marks are set here, so exactly one language is checked.
    Action("Deutsch")->setChecked(true);
    Action("Englisch")->setChecked(false);
    switchLanguage(Language::German);
}

void TMainWin::EnglischExecute() {
    if (Action("Englisch")->isChecked()) {
        return;
    }
    Action("Englisch")->setChecked(true);
    Action("Deutsch")->setChecked(false);
    switchLanguage(Language::English);
}

// Sets both marks from the given language and switches even when it matches the current one, so
// the texts are loaded at start.
void TMainWin::LoadStartLanguage(Language language) {
    Action("Deutsch")->setChecked(language == Language::German);
    Action("Englisch")->setChecked(language == Language::English);
    switchLanguage(language);
}

QLocale TMainWin::Locale() const {
    // Any language other than German uses the United Kingdom English locale.
    return language_ == Language::German ? QLocale(QLocale::German, QLocale::Germany)
                                         : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

void TMainWin::loadQtTranslations(Language language) {
    qtTranslator_.reset();  // a translator leaves the application when it is freed
    // For English nothing is installed, and the reset above has already removed the German one.
    if (language != Language::German) {
        return;  // Qt's own texts are English
    }
    auto translator = std::make_unique<QTranslator>();
    // Without the translations installed, Qt's dialogs stay English; nothing to report.
    if (translator->load(QLocale(QLocale::German), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        // The pointer is kept so the installed translator lives until the next language change.
        qtTranslator_ = std::move(translator);
    }
}

void TMainWin::switchLanguage(Language language) {
    // The same name picks the text file and the help file; dataDirectory_ is joined without a
    // separator, so it must end with one.
    const QString name = language == Language::German ? "Gelmira-DE" : "Gelmira-EN";
    language_ = language;
    loadQtTranslations(language);
    LoadLanguage(lang_, (dataDirectory_ + name + ".txt").toStdString());
    helpFile_ = dataDirectory_ + name + ".html";
    // Each form is treated as a widget when its caption is set, so every form listed must be one.
    for (QObject* form : LanguageForms()) {
        ApplyLanguage(lang_, form);
        // A form's own name is the key of its caption.
        if (const QString caption = Lookup(form->objectName().toUtf8().constData());
            !caption.isEmpty()) {
            static_cast<QWidget*>(form)->setWindowTitle(caption);
        }
    }
    // A visible help window changes at once; a hidden one loads the new file when next opened.
    if (helpWin_->isVisible()) {
        helpWin_->ShowFile(helpFile_, Lookup("HilfeNichtGefunden"));
    }
}

void TMainWin::InhaltClick() {
    // The file is loaded again on every call, with the not-found text from the current language.
    helpWin_->ShowFile(helpFile_, Lookup("HilfeNichtGefunden"));
    helpWin_->show();
    helpWin_->raise();
    helpWin_->activateWindow();
}

void TMainWin::Info1Click() {
    // Runs with exec directly, not through runDialog, so dialogRunner_ does not replace it.
    infoForm_->exec();
}

}  // namespace gelmira
