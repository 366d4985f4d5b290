#pragma once

// The main window: the workspace of the gel windows, the commands with their menu, tool
// bars and shortcuts, the tool mode that decides what a click in a gel does, the status
// line, and the language and help of the program. The open gels and the matchset are held
// by a Workspace without windows; the main window shows each gel in a gel window and is
// that window's host.

#include <QCursor>
#include <QHash>
#include <QLocale>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/GelWindowHost.h"
#include "app/MatchForm.h"
#include "editing/ToolMode.h"
#include "core/Interaction.h"
#include "core/StringHashtable.h"
#include "document/LabelUndo.h"
#include "editing/Marks.h"
#include "matching/MatchsetCommands.h"
#include "matching/Workspace.h"

class QAction;
class QButtonGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTranslator;

namespace gelmira {

struct CommandInfo;
class GelDocument;
class QtUserInterface;
class StatusProgress;
class TQuantDlg;
class TFileDialog;
class THelpWin;
class TInfoForm;
class TMatchDlg;
class MatchsetGelEdits;
class TPiForm;
class TAttrForm;
class TSpotInfoWin;
class TSpotWin;
class TSuchenWin;

enum class Language { German = 1, English = 2 };

class TMainWin : public QMainWindow, public TGelWindowHost {
    Q_OBJECT
public:
    // `dataDirectory` holds the language and help files; empty: beside the program, or in
    // ../share/gelmira of an installation.
    explicit TMainWin(const QString& dataDirectory = QString(), QWidget* parent = nullptr);
    ~TMainWin() override;

    // The command action of that name ("Oeffnen", "ZoomIn", ...), nullptr when unknown.
    QAction* Action(const QString& name) const;

    Tool ToolMode() const override { return toolMode_; }
    // The one place that changes the tool mode and the enabled, checked and pressed state
    // of every command. `docOpen`: at least one gel window is open.
    void UpDateSpeed(bool docOpen, Tool newMode);
    // The cursor of the current tool on the gel pictures; nothing when the mode leaves the
    // cursor as it is.
    std::optional<QCursor> ToolModeCursor() const override;

    // The open gels, in the order their windows were opened, and the matchset.
    gelmira::Workspace& Documents() { return documents_; }
    const gelmira::Workspace& Documents() const { return documents_; }

    const TStringHashtable& Lang() const { return lang_; }
    // The text of a message key in the current language; empty when absent.
    QString Lookup(const char* key) const override;
    // With a trailing separator.
    const QString& DataDirectory() const { return dataDirectory_; }
    const QString& HelpFile() const { return helpFile_; }
    // How dates and numbers are shown in the current language: German with German, British
    // English with English.
    QLocale Locale() const;
    void DeutschExecute();
    void EnglischExecute();
    // Loads the stored language at start-up, whichever entry is checked.
    void LoadStartLanguage(Language language = Language::English);

    UserInterface& Ui() const override { return *ui_; }
    // Where messages and questions go; nullptr: message boxes.
    void SetUserInterface(UserInterface* ui);
    Progress& StatusLine() const override;
    // Where progress of long operations goes; nullptr: Panel1 and Gauge.
    void SetStatusLine(Progress* progress);
    // Runs file dialogs; by default they are shown to the user.
    using FileChooser = std::function<QString(const TFileDialog& dialog)>;
    void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
    TFileDialog* OpenDialog() const { return openDialog_; }
    TFileDialog* OpenMatch() const { return openMatch_; }
    TFileDialog* SaveMatch() const { return saveMatch_; }
    // Runs a modal dialog and returns its result; by default it is shown to the user.
    using DialogRunner = std::function<int(QDialog& dialog)>;
    void SetDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }

    QLabel* Panel1() const { return panel1_; }
    QProgressBar* Gauge() const { return gauge_; }
    QLabel* Panel3() const { return panel3_; }
    QMdiArea* Workspace() const { return workspace_; }
    TInfoForm* InfoForm() const { return infoForm_; }
    TQuantDlg* QuantDlg() const { return quantDlg_; }
    THelpWin* HelpWin() const { return helpWin_; }
    TPiForm* PiForm() const { return piForm_; }
    TSpotInfoWin* SpotInfoWin() const { return spotInfoWin_; }
    TSuchenWin* SuchenWin() const { return suchenWin_; }
    TMatchDlg* MatchDlg() const { return matchDlg_; }
    TMatchForm* MatchForm() const { return matchForm_; }
    // The forms the language relabels, in order.
    QList<QObject*> LanguageForms() const;

    // The gel windows in the order they were opened, without those already closing.
    QList<TSpotWin*> GelWindows() const;
    TSpotWin* ActiveGel() const;
    // Opens the image at `path` in a new gel window. A file the document refuses (it says
    // why) opens no window, nor does any file while a matchset is open; the result says
    // whether one was opened.
    bool OpenImage(const QString& path);
    // Adds `document` to the open gels and shows it in a new gel window of the workspace.
    TSpotWin* AddGelWindow(std::unique_ptr<GelDocument> document);

    // The gel windows' host.
    void ShowPointerText(const QString& text) override;
    void ShowZoomText(const QString& text) override;
    bool InOpenMatchset(const GelDocument& document) const override;
    MatchsetEdits* MatchsetLink(const GelDocument& document) override;
    int MatchStatus(const GelDocument& document, int32_t spot) const override;
    void ShowAnalysis() override;
    // Fills the spot data window, numbers with the decimal separator of the language, and
    // shows it.
    void ShowSpotInfo(const GelDocument& document, int32_t spot) override;
    // Runs the pI and molecular-weight dialog.
    bool AskMarkerValues(float& pi, float& mw) override;
    // Its document is closed once the window is gone.
    void GelWindowDestroyed(TSpotWin* gel) override;

    void OeffnenExecute();
    void DateiSichernExecute();
    void DateiAlleSichernExecute();
    void BildInfoExecute();
    void BildAttributeExecute();
    void HintergrundEntfernenExecute();
    void ShrinkAndGrowExecute();
    void NeuesMatchsetExecute();
    void MatchsetOeffnenExecute();
    void MatchsetSichernExecute();
    void MatchsetSichernUnterExecute();
    void MatchsetSchliessenExecute();
    void BildHinzufuegenExecute();
    void AutomatischesMatchingExecute();
    void QuantisierungExecute();
    void UndoExecute();
    void KopierenExecute();
    void Drehen180Execute();
    void Drehen90imUZSExecute();
    void Drehen90gegenUZSExecute();
    void HorizontalSpiegelnExecute();
    void VertikalSpiegelnExecute();
    void BeendenExecute();
    void ZoomInExecute();
    void ZoomNormalExecute();
    void ZoomOutExecute();
    void KontrastErhoehenExecute();
    void KontrastNormalExecute();
    void KontrastVerringernExecute();
    void HellErhoehenExecute();
    void HellNormalExecute();
    void HellVerringernExecute();
    void WindowCascadeExecute();
    void WindowTileHorizontalExecute();
    void WindowTileVerticalExecute();
    void WindowArrangeExecute();
    void WindowCloseExecute();
    void WindowMinimizeAllExecute();
    void DelGesaettigteExecute();
    void DelDruckExecute();
    void DelEichspotsExecute();
    void DelPiMolExecute();
    void InhaltClick();
    void Info1Click();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The tool bars and the status line are shown and hidden by their option commands only.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    struct CommandViews {
        QAction* MenuItem = nullptr;
        QToolButton* Button = nullptr;
    };

    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void createDialogs();

    QMenu* addMenu(const char* name, const char* caption);
    QMenu* addSubmenu(QMenu* menu, const QString& caption);
    QAction* addMenuItem(QMenu* menu, const char* command);
    QToolBar* addToolBar(const char* name, const char* title);
    QToolButton* addToolButton(QToolBar* toolBar, const char* name, const char* command);
    void mirrorCommand(QAction* command);
    void updateWindowMenu();

    void SymbolleisteDateiExecute();
    void SymbolleisteEditExecute();
    void SymbolleisteZoomExecute();
    void SymbolleisteAnsichtExecute();
    void StatuszeileExecute();

    void runCommand(const CommandInfo& command);
    // The turn or mirroring of the active gel with its analysis.
    void transformActiveGel(LabelTransform transform);
    void toolCommand(Tool mode);
    // Shows an open gel of the workspace in a new gel window.
    TSpotWin* showGelWindow(GelDocument& document);
    void showBar(const char* command, QWidget* bar);
    void switchLanguage(Language language);
    void loadQtTranslations(Language language);
    void zoomTo(const std::optional<float>& zoom);
    void applyZoom(int percent);
    QString runFileDialog(TFileDialog& dialog);
    int runDialog(QDialog& dialog);
    // Clears one kind of mark of every spot of the active gel once the user confirms the
    // question `key`; the tags of the mode follow.
    void clearMarksOfActiveGel(MarkKind kind, const char* key);
    // The three match lines of the spot data window for a spot of `document`.
    void showMatchLines(const GelDocument& document, int32_t spot);
    // The spot data window was hidden: no gel shows a spot any more.
    void spotInfoHidden();
    void tileWindows(Qt::Orientation orientation);
    // Sizes and places a gel window in the visible workspace at cascade position `slot`:
    // the whole picture when it fits, else as much of the workspace as the position leaves.
    void placeGelWindow(QMdiSubWindow* window, int slot);

    // Leaving the show tool hides the spot data and spot search windows.
    void hideSpotInfoWindows();
    void showSpotSearchWindow();
    // Hooks of the tool-mode changes for the spot graph windows and the match status
    // window.
    void closeSpotGraphWindows() {}
    void refreshMatchStatusGrid(TSpotWin* gel);
    void saveSettings() {}

    // The matchset commands of the workspace, talking to the user through this window, with
    // the decimal point of the language in the exported table.
    MatchsetCommands matchsetCommands();
    // The dialog "Matchset sichern", proposing `proposed`; empty when cancelled.
    std::string chooseMatchFile(const std::string& proposed);
    // Closes the open matchset with the windows of its gels; false when the user kept it
    // open.
    bool closeMatchset();
    // Before a matchset is made or opened: the open matchset or every gel window closes.
    // True when no gel is left open.
    bool closeMatchsetOrGels();
    // The match status window, at the top right of the workspace.
    void showMatchForm();
    // The gels of the open matchset as the match status window lists them.
    QList<TMatchForm::Gel> matchsetGels() const;
    // A spot's match status changed: its box in its gel window is repainted.
    void matchStatusChanged(int32_t image, int32_t spot);
    // After the gels were saved under new paths, their windows show them.
    void refreshGelCaptions();

    TStringHashtable lang_{100};
    Tool toolMode_ = Tool::None;
    QString dataDirectory_;
    QString helpFile_;
    Language language_ = Language::German;  // the forms' own language until one is loaded
    // Qt's own texts (standard buttons, file dialogs) in the current language.
    std::unique_ptr<QTranslator> qtTranslator_;
    std::array<QCursor, 11> cursors_;  // 0 the arrow, 1..10 the tool cursors

    std::unique_ptr<QtUserInterface> messageBoxes_;
    UserInterface* ui_ = nullptr;
    std::unique_ptr<gelmira::StatusProgress> statusProgress_;
    Progress* progress_ = nullptr;
    FileChooser fileChooser_;
    DialogRunner dialogRunner_;

    QObject* actionList_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QAction*, CommandViews> views_;
    QButtonGroup* editButtons_ = nullptr;
    QHash<QString, QToolButton*> toolButtons_;
    QHash<QString, QToolBar*> toolBars_;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListItems_;

    QMdiArea* workspace_ = nullptr;
    QStatusBar* bottomPanel_ = nullptr;
    QLabel* panel1_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLabel* panel3_ = nullptr;
    TFileDialog* openDialog_ = nullptr;
    TFileDialog* openMatch_ = nullptr;
    TFileDialog* saveMatch_ = nullptr;
    TQuantDlg* quantDlg_ = nullptr;
    TInfoForm* infoForm_ = nullptr;
    THelpWin* helpWin_ = nullptr;
    TPiForm* piForm_ = nullptr;
    TAttrForm* attrForm_ = nullptr;
    TSpotInfoWin* spotInfoWin_ = nullptr;
    TSuchenWin* suchenWin_ = nullptr;
    TMatchDlg* matchDlg_ = nullptr;
    TMatchForm* matchForm_ = nullptr;
    QMenu* matchingMenu_ = nullptr;
    bool spotInfoPlaced_ = false;  // placed beside the gels when first shown

    gelmira::Workspace documents_;
    // The window of each open gel, also of one whose window has closed and waits to be
    // freed.
    QHash<const GelDocument*, TSpotWin*> gelWindows_;
    // What the spot tools of each gel in the open matchset keep in step, made on first use.
    std::map<const GelDocument*, std::unique_ptr<MatchsetGelEdits>> matchsetLinks_;
    TSpotWin* activeGel_ = nullptr;
    int nextCascadeSlot_ = 0;  // back to the corner when the last gel window is closed
    bool placing_ = false;
    bool destroying_ = false;
};

}  // namespace gelmira
