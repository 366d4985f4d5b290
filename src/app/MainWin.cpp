/*
 * Provides the main window. It holds an MDI workspace of gel windows, each bound to a document
 * that the window's document collection owns. Commands from the command table become invisible
 * actions; menu items and tool buttons trigger those actions and copy their enabled, visible and
 * checked state through mirrorCommand. The window tracks the active gel, per-document matchset
 * links and a cascade slot for placing new gels, and re-places untouched gels when the workspace
 * is resized. The status bar has a pointer panel that also shows hints, a progress gauge and a
 * zoom panel.
 */
#include "app/MainWin.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <cmath>

#include "app/AttrForm.h"
#include "app/CommandTable.h"
#include "app/FileDialog.h"
#include "app/GelImage.h"
#include "app/GelPlacement.h"
#include "app/HelpWin.h"
#include "app/InfoForm.h"
#include "app/Language.h"
#include "app/MatchDlg.h"
#include "app/PiForm.h"
#include "app/QtUserInterface.h"
#include "app/QuantDlg.h"
#include "app/SpotInfoWin.h"
#include "app/SpotWin.h"
#include "app/StatusPanel.h"
#include "app/StatusProgress.h"
#include "app/SuchenWin.h"
#include "app/ToolCursors.h"
#include "app/ToolIcons.h"
#include "core/Formatting.h"
#include "document/GelDocument.h"
#include "document/SpotInfo.h"
#include "matching/Calibration.h"
#include "matching/MatchsetGelEdits.h"

namespace gelmira {

namespace {

// Beside the program when the language files are there (a build tree), otherwise in the
// share directory of an installation.
QString DefaultDataDirectory() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    if (programDir.exists("Gelmira-DE.txt") || programDir.exists("Gelmira-EN.txt")) {
        return programDir.absolutePath();
    }
    return QDir::cleanPath(programDir.absoluteFilePath("../share/gelmira"));
}

// Dynamic properties on each sub-window: the geometry placeGelWindow last gave it and its cascade
// slot. eventFilter uses them to tell whether the user has moved the window since.
constexpr const char* PlacedGeometryProperty = "gelmiraPlacedGeometry";
constexpr const char* CascadeSlotProperty = "gelmiraCascadeSlot";

// New gel windows cascade by the height of a title bar, as the window system's own
// cascade does.
int CascadeStep(const QWidget* window) {
    return window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

// Example: "data" relative to /opt becomes "/opt/data/", so file names can be appended directly,
// as helpFile_ is.
QString WithTrailingSeparator(const QString& directory) {
    QString path = QDir(directory).absolutePath();
    return path.endsWith('/') ? path : path + '/';
}

}  // namespace

TMainWin::TMainWin(const QString& dataDirectory, QWidget* parent)
    : QMainWindow(parent),
      dataDirectory_(
          WithTrailingSeparator(dataDirectory.isEmpty() ? DefaultDataDirectory() : dataDirectory)) {
    setObjectName("MainWin");
    MarkAsForm(this);
    setWindowTitle("Gelmira");
    setWindowIcon(ProgramIcon());
    // The help page is looked up in the data directory.
    helpFile_ = dataDirectory_ + "RAVADARIZAREDERAVI.html";

    workspace_ = new QMdiArea(this);
    workspace_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    workspace_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(workspace_);
    // Resizes of the workspace viewport reach eventFilter, which re-places the gel windows.
    workspace_->viewport()->installEventFilter(this);
    // Switches activation: the old gel gets FormDeactivate before the new one gets FormActivate,
    // and the match grid is repainted for the new active gel.
    connect(workspace_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        auto* gel = window != nullptr ? qobject_cast<TSpotWin*>(window->widget()) : nullptr;
        // The workspace also reports "no active window" while the program is in the
        // background; the gel window stays the active one then.
        if (gel == activeGel_ ||
            (gel == nullptr && activeGel_ != nullptr && !activeGel_->IsClosing() &&
             window == nullptr && !workspace_->subWindowList().isEmpty())) {
            return;
        }
        if (activeGel_ != nullptr) {
            activeGel_->FormDeactivate();
        }
        activeGel_ = gel;
        if (gel != nullptr) {
            gel->FormActivate();
        }
        if (matchForm_ != nullptr && matchForm_->isVisible()) {
            matchForm_->Grid()->update();
        }
    });

    // Order matters. Menus and tool bars look commands up in actions_, so the actions come first.
    // StatusProgress below takes references to panel1_ and gauge_, so the status bar must exist
    // before it.
    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    openDialog_ =
        new TFileDialog(TFileDialog::Kind::Open, "OpenDialog", "Öffnen", "Bitmap (*.bmp)", this);
    openMatch_ = new TFileDialog(TFileDialog::Kind::Open, "OpenMatch", "Matchset öffnen",
                                 "Matchset (*.mat)", this);
    openMatch_->DefaultExtension = "mat";
    saveMatch_ = new TFileDialog(TFileDialog::Kind::Save, "SaveMatch", "Matchset sichern",
                                 "Matchset (*.mat)", this);
    saveMatch_->DefaultExtension = "mat";

    // The creation handler proper, in its order.
    // Hints: QMainWindow's status tip event is taken over in event() and writes Panel1.
    messageBoxes_ = std::make_unique<QtUserInterface>(this, lang_);
    ui_ = messageBoxes_.get();
    statusProgress_ = std::make_unique<gelmira::StatusProgress>(*panel1_, *gauge_, lang_);
    progress_ = statusProgress_.get();
    // Slot 0 holds the plain arrow and slots 1..ToolCursorCount the tool cursors, indexed by
    // CursorOfMode.
    cursors_[0] = QCursor(Qt::ArrowCursor);
    for (int number = 1; number <= ToolCursorCount; ++number) {
        cursors_[static_cast<std::size_t>(number)] = ToolCursor(number);
    }
    // No scanner source manager is available, so the scan commands stay disabled.
    lang_.Clear();
    openDialog_->InitialDir = QCoreApplication::applicationDirPath();
    openMatch_->InitialDir = openDialog_->InitialDir;
    // Cleared again in the destructor before the gels are freed.
    documents_.Matchset.StatusChanged = [this](int32_t image, int32_t spot) {
        matchStatusChanged(image, spot);
    };
    // The same call GelWindowDestroyed makes when the last gel goes.
    UpDateSpeed(false, Tool::None);

    // Last, because the dialogs take lang_ and the user interface set up above.
    createDialogs();
}

TMainWin::~TMainWin() {
    // The gel windows are freed while the window they report to still exists, also those
    // that have closed and only wait to be freed: the MDI area no longer lists them.
    destroying_ = true;
    // Matchset changes during teardown no longer reach this window.
    documents_.Matchset.StatusChanged = nullptr;
    // The spot data window goes with the main window's widgets, after its gels.
    disconnect(spotInfoWin_, nullptr, this, nullptr);
    disconnect(matchForm_, nullptr, this, nullptr);
    // A copy: deleting a window emits destroyed, which closes its document and changes the
    // collection.
    const std::vector<GelDocument*> documents = documents_.Gels();
    for (const GelDocument* document : documents) {
        TSpotWin* gel = gelWindows_.value(document);
        if (gel == nullptr) {
            continue;
        }
        // Deleting the sub-window also deletes the gel inside it. A gel without a sub-window is
        // deleted directly.
        if (QMdiSubWindow* window = gel->SubWindow()) {
            delete window;
        } else {
            delete gel;
        }
    }
    // Whatever sub-windows are still listed, beyond the gels handled above.
    const QList<QMdiSubWindow*> windows = workspace_->subWindowList();
    for (QMdiSubWindow* window : windows) {
        delete window;
    }
    // Activation changes while the workspace is torn down no longer reach the lambda above.
    disconnect(workspace_, nullptr, this, nullptr);
}

void TMainWin::createActions() {
    // The command actions are parented to a plain object, so they sit in no widget and their
    // shortcuts fire only through the menu items.
    actionList_ = new QObject(this);
    actionList_->setObjectName("ActionList1");
    for (const CommandInfo& info : Commands()) {
        auto* action = new QAction(QString::fromUtf8(info.Caption), actionList_);
        action->setObjectName(info.Name);
        action->setProperty("category", info.Category);
        if (info.Shortcut != 0) {
            // Shortcuts are always Ctrl plus the key in the table; 0 means none.
            action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(info.Shortcut)));
        }
        action->setCheckable(info.Check != CheckMark::None);
        actions_.insert(info.Name, action);
        views_.insert(action, CommandViews{});
        // info is captured by reference, so the entries Commands() returns must live as long as
        // the actions.
        connect(action, &QAction::triggered, this, [this, &info] { runCommand(info); });
        connect(action, &QAction::changed, this, [this, action] { mirrorCommand(action); });
    }
    // The form's defaults: every bar shown, scanning with transmitted light, German.
    for (const char* checked : {"SymbolleisteDatei", "SymbolleisteEdit", "SymbolleisteZoom",
                                "SymbolleisteAnsicht", "Statuszeile", "Durchlicht", "Deutsch"}) {
        // Each name must be in the command table, or value() returns null.
        actions_.value(checked)->setChecked(true);
    }
}

QMenu* TMainWin::addMenu(const char* name, const char* caption) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    return menu;
}

QMenu* TMainWin::addSubmenu(QMenu* menu, const QString& caption) {
    QMenu* submenu = menu->addMenu(caption);
    // Example: "Bild sichern &unter" is named "Bildsichernunter1".
    submenu->setObjectName(MenuItemName(caption));
    return submenu;
}

QAction* TMainWin::addMenuItem(QMenu* menu, const char* command) {
    QAction* action = actions_.value(command);
    const CommandInfo* info = FindCommand(command);
    // Each menu item is an action of its own that copies the command's text, checkability and
    // shortcut. Its name comes from the caption, so the language key follows the German text.
    auto* item = new QAction(action->text(), menu);
    item->setObjectName(MenuItemName(action->text()));
    item->setCheckable(action->isCheckable());
    // Only the menu item carries the shortcut into the window: the command action is in no
    // widget, so each shortcut fires once.
    item->setShortcut(action->shortcut());
    SetHint(item, QString::fromUtf8(info->Hint));
    menu->addAction(item);
    // Triggering flips a checkable command's state; mirrorCommand then copies that state back onto
    // the item. The action is the connection context, so the link dies with the command.
    connect(item, &QAction::triggered, action, [this, action] {
        action->trigger();
        mirrorCommand(action);
    });
    views_[action].MenuItem = item;
    mirrorCommand(action);
    return item;
}

void TMainWin::createMenus() {
    menuBar()->setObjectName("MainMenu");

    QMenu* datei = addMenu("Datei", "&Datei");
    addMenuItem(datei, "Oeffnen");
    addMenuItem(datei, "DateiSichern");
    QMenu* saveAs = addSubmenu(datei, "Bild sichern &unter");
    for (const char* command : {"BMPSichern", "MAPSichern", "WMFSichern"}) {
        addMenuItem(saveAs, command);
    }
    addMenuItem(datei, "DateiAlleSichern");
    datei->addSeparator();
    for (const char* command : {"NeuesMatchset", "MatchsetOeffnen", "MatchsetSichern",
                                "MatchsetSichernUnter", "MatchsetSchliessen", "BildHinzufuegen"}) {
        addMenuItem(datei, command);
    }
    datei->addSeparator();
    addMenuItem(datei, "BildInfo");
    addMenuItem(datei, "BildAttribute");
    datei->addSeparator();
    QMenu* scan = addSubmenu(datei, "Scannen");
    addMenuItem(scan, "Scannen");
    addMenuItem(scan, "QuelleWaehlen");
    QMenu* print = addSubmenu(datei, "Drucken");
    for (const char* command :
         {"ListeDrucken", "ListeVonMarkierten", "BildDrucken", "GraphenDrucken"}) {
        addMenuItem(print, command);
    }
    print->addSeparator();
    addMenuItem(print, "DruckerEinrichten");
    // The recent files, hidden until filled.
    QAction* fileLine = datei->addSeparator();
    // The separator and the four file entries start hidden and are marked so that the language
    // never overwrites file names.
    fileLine->setObjectName("FileLine");
    fileLine->setVisible(false);
    MarkNotRelabelled(fileLine);
    for (int k = 1; k <= 4; ++k) {
        QAction* file = datei->addAction(QString("&%1").arg(k));
        file->setObjectName(QString("File%1").arg(k));
        file->setVisible(false);
        MarkNotRelabelled(file);
    }
    datei->addSeparator();
    addMenuItem(datei, "Beenden");

    QMenu* bearbeiten = addMenu("Bearbeiten", "&Bearbeiten");
    addMenuItem(bearbeiten, "Undo");
    bearbeiten->addSeparator();
    addMenuItem(bearbeiten, "Kopieren");
    bearbeiten->addSeparator();
    for (const char* command : {"Drehen180", "Drehen90imUZS", "Drehen90gegenUZS"}) {
        addMenuItem(bearbeiten, command);
    }
    bearbeiten->addSeparator();
    addMenuItem(bearbeiten, "HorizontalSpiegeln");
    addMenuItem(bearbeiten, "VertikalSpiegeln");
    bearbeiten->addSeparator();
    addMenuItem(bearbeiten, "HintergrundEntfernen");

    QMenu* ansicht = addMenu("Ansicht", "&Ansicht");
    // An empty string stands for a separator.
    for (const char* command :
         {"ZoomIn", "ZoomNormal", "ZoomOut", "", "KontrastErhoehen", "KontrastNormal",
          "KontrastVerringern", "", "HellErhoehen", "HellNormal", "HellVerringern"}) {
        *command == '\0' ? ansicht->addSeparator() : addMenuItem(ansicht, command);
    }

    QMenu* analyse = addMenu("Analyse", "A&nalyse");
    addMenuItem(analyse, "Quantisierung");
    addMenuItem(analyse, "ShrinkAndGrow");
    addMenuItem(analyse, "AnalyseZeigen");
    addMenuItem(analyse, "SpotSuchen");
    analyse->addSeparator();
    addMenuItem(analyse, "Intensitaetsprofil");

    QMenu* spotEditor = addMenu("SpotEditor", "&Spot Editor");
    for (const char* command : {"EditTrennen", "EditVerbind", "EditNeu", "EditLoeschen",
                                "EditZauber", "BereichLoeschen"}) {
        addMenuItem(spotEditor, command);
    }
    spotEditor->addSeparator();
    QMenu* mark = addSubmenu(spotEditor, "Markieren");
    for (const char* command : {"MarkGesaettigte", "MarkDruck", "MarkPiMol"}) {
        addMenuItem(mark, command);
    }
    QMenu* clear = addSubmenu(spotEditor, "Alle löschen");
    for (const char* command : {"DelGesaettigte", "DelDruck", "DelPiMol"}) {
        addMenuItem(clear, command);
    }

    QMenu* matching = addMenu("Matching", "&Matching");
    // Usable while the match status window is shown, that is while a matchset is open.
    matching->menuAction()->setEnabled(false);
    matchingMenu_ = matching;
    for (const char* command :
         {"ZoomInAll", "", "LandmarksSetzen", "SpotsAusschliessen", "AutomatischesMatching",
          "ManuellesMatching", "MatchingLoeschen", "", "Spotgraphen"}) {
        *command == '\0' ? matching->addSeparator() : addMenuItem(matching, command);
    }

    QMenu* optionen = addMenu("Optionen", "&Optionen");
    for (const char* command :
         {"SymbolleisteDatei", "SymbolleisteEdit", "SymbolleisteZoom", "SymbolleisteAnsicht", "",
          "Statuszeile", "", "Durchlicht", "AutoBright"}) {
        *command == '\0' ? optionen->addSeparator() : addMenuItem(optionen, command);
    }

    windowMenu_ = addMenu("Fenster", "&Fenster");
    for (const char* command :
         {"WindowCascade", "WindowTileHorizontal", "WindowTileVertical", "WindowArrange"}) {
        addMenuItem(windowMenu_, command);
    }
    // The list of open windows is rebuilt every time the menu opens.
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainWin::updateWindowMenu);

    QMenu* sprache = addMenu("Sprache", "S&prache");
    // The pair shows as radio items; which one is checked is decided by the commands.
    auto* languages = new QActionGroup(sprache);
    languages->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    languages->addAction(addMenuItem(sprache, "Deutsch"));
    languages->addAction(addMenuItem(sprache, "Englisch"));

    QMenu* hilfe = addMenu("Hilfe", "&Hilfe");
    // These two entries are not commands: they call their slots directly and get German hints set
    // here.
    QAction* contents = hilfe->addAction("Inhalt");
    contents->setObjectName(MenuItemName("Inhalt"));
    SetHint(contents, "Inhalt|Zeigt die Hilfe zu Gelmira");
    connect(contents, &QAction::triggered, this, &TMainWin::InhaltClick);
    QAction* info = hilfe->addAction("Info...");
    info->setObjectName(MenuItemName("Info..."));
    SetHint(info, "Info|Zeigt Programmname und Version");
    connect(info, &QAction::triggered, this, &TMainWin::Info1Click);
}

QToolBar* TMainWin::addToolBar(const char* name, const char* title) {
    QToolBar* toolBar = QMainWindow::addToolBar(QString::fromUtf8(title));
    toolBar->setObjectName(name);
    // Every tool bar is kept in toolBars_ by name.
    toolBar->setIconSize(QSize(20, 20));
    toolBars_.insert(name, toolBar);
    return toolBar;
}

QToolButton* TMainWin::addToolButton(QToolBar* toolBar, const char* name, const char* command) {
    QAction* action = actions_.value(command);
    auto* button = new QToolButton(toolBar);
    button->setObjectName(name);
    // The icon is chosen by the button's name, not by the command.
    button->setIcon(ToolButtonIcon(name));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    SetHint(button, QString::fromUtf8(FindCommand(command)->Hint));
    toolBar->addWidget(button);
    // Clicking triggers the command action. mirrorCommand then copies only enabled and visible
    // onto the button.
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    views_[action].Button = button;
    toolButtons_.insert(name, button);
    mirrorCommand(action);
    return button;
}

void TMainWin::createToolBars() {
    QToolBar* datei = addToolBar("ToolBarDatei", "Datei");
    addToolButton(datei, "SpeedOeffnen", "Oeffnen");
    addToolButton(datei, "SpeedSichern", "DateiSichern");
    addToolButton(datei, "SpeedSichernAlle", "DateiAlleSichern");
    datei->addSeparator();
    addToolButton(datei, "SpeedBildDrucken", "BildDrucken");
    addToolButton(datei, "SpeedScannen", "Scannen");
    datei->addSeparator();
    addToolButton(datei, "SpeedUndo", "Undo");

    QToolBar* edit = addToolBar("ToolBarEdit", "Edit");
    // Only one of the seven edit tool buttons can be checked at a time. The area-delete button
    // below stays outside the group and is not checkable.
    editButtons_ = new QButtonGroup(this);
    editButtons_->setExclusive(true);
    const char* const grouped[][2] = {
        {"SpeedZeigen", "AnalyseZeigen"},
        {"SpeedLoeschen", "EditLoeschen"},
        {"SpeedVerbind", "EditVerbind"},
        {"SpeedTrennen", "EditTrennen"},
        {"SpeedNeu", "EditNeu"},
        {"SpeedZauber", "EditZauber"},
        {"SpeedIntensitaetsprofil", "Intensitaetsprofil"},
    };
    for (const auto& [name, command] : grouped) {
        QToolButton* button = addToolButton(edit, name, command);
        button->setCheckable(true);
        editButtons_->addButton(button);
    }
    addToolButton(edit, "SpeedBLoeschen", "BereichLoeschen");

    QToolBar* zoom = addToolBar("ToolBarZoom", "Zoom");
    addToolButton(zoom, "SpeedZoomIn", "ZoomIn");
    addToolButton(zoom, "SpeedZoomNormal", "ZoomNormal");
    addToolButton(zoom, "SpeedZoomOut", "ZoomOut");

    QToolBar* ansicht = addToolBar("ToolBarAnsicht", "Ansicht");
    addToolButton(ansicht, "SpeedKontrastErhoehen", "KontrastErhoehen");
    addToolButton(ansicht, "SpeedKontrastNormal", "KontrastNormal");
    addToolButton(ansicht, "SpeedKontrastVerringern", "KontrastVerringern");
    ansicht->addSeparator();
    addToolButton(ansicht, "SpeedHellErhoehen", "HellErhoehen");
    addToolButton(ansicht, "SpeedHellNormal", "HellNormal");
    addToolButton(ansicht, "SpeedHellVerringern", "HellVerringern");
}

void TMainWin::createStatusBar() {
    bottomPanel_ = new QStatusBar(this);
    bottomPanel_->setObjectName("BottomPanel");
    bottomPanel_->setSizeGripEnabled(false);
    // Fixed heights keep the status line from growing when the gauge appears.
    bottomPanel_->setFixedHeight(20);
    panel1_ = new TStatusPanel(bottomPanel_);
    panel1_->setObjectName("Panel1");
    panel1_->setFixedWidth(220);
    // The pointer read-out rewrites the panel at every mouse move: an opaque panel repaints
    // without the status line beneath it.
    panel1_->setAutoFillBackground(true);
    // The gauge sits in a holder of its own size: showing and hiding it, which long
    // operations do many times a second, then leaves the status line's layout alone.
    auto* gaugePlace = new QWidget(bottomPanel_);
    gaugePlace->setFixedSize(123, 18);
    gauge_ = new QProgressBar(gaugePlace);
    gauge_->setObjectName("Gauge");
    gauge_->setRange(0, 100);
    gauge_->setGeometry(0, 0, 123, 18);
    gauge_->setTextVisible(false);
    // A plain block bar: the animated, antialiased bar of the default style costs more to
    // show than a small repaint of the gel takes.
    if (QStyle* plain = QStyleFactory::create("Windows")) {
        // Parented to the gauge, so the style is deleted with it. Where the style does not exist,
        // the default is kept.
        plain->setParent(gauge_);
        gauge_->setStyle(plain);
    }
    gauge_->hide();
    panel3_ = new TStatusPanel(bottomPanel_);
    panel3_->setObjectName("Panel3");
    panel3_->setFixedWidth(185);
    // Left to right: pointer text, gauge, zoom text.
    bottomPanel_->addWidget(panel1_);
    bottomPanel_->addWidget(gaugePlace);
    bottomPanel_->addWidget(panel3_);
    setStatusBar(bottomPanel_);
}

void TMainWin::createDialogs() {
    quantDlg_ = new TQuantDlg(lang_, this);
    infoForm_ = new TInfoForm(this);
    helpWin_ = new THelpWin(this);
    piForm_ = new TPiForm(this);
    attrForm_ = new TAttrForm(lang_, this);

    spotInfoWin_ = new TSpotInfoWin(this);
    // Showing a spot leaves the gel active for the next click.
    spotInfoWin_->setAttribute(Qt::WA_ShowWithoutActivating);
    connect(spotInfoWin_, &TSpotInfoWin::Hidden, this, &TMainWin::spotInfoHidden);
    suchenWin_ = new TSuchenWin(this);
    suchenWin_->SetUserInterface(ui_);
    matchDlg_ = new TMatchDlg(this);

    matchForm_ = new TMatchForm(this);
    // The match form asks for the matchset's gel windows through this callback each time it needs
    // them.
    matchForm_->SetGels([this] { return matchsetGels(); });
    connect(matchForm_, &TMatchForm::Shown, this,
            [this] { matchingMenu_->menuAction()->setEnabled(true); });
    connect(matchForm_, &TMatchForm::Hidden, this,
            [this] { matchingMenu_->menuAction()->setEnabled(false); });
    connect(matchForm_, &TMatchForm::CloseRequested, this, &TMainWin::MatchsetSchliessenExecute);
    connect(matchForm_, &TMatchForm::GelClicked, this, [this](int image) {
        const MatchType& matchset = documents_.Matchset;
        // Matchset images are numbered from 1 to ImageCount; other numbers are ignored.
        if (image < 1 || image > matchset.ImageCount) {
            return;
        }
        // An image whose gel window is not open gives null, and nothing happens.
        if (TSpotWin* gel = gelWindows_.value(matchset.Images[image])) {
            workspace_->setActiveSubWindow(gel->SubWindow());
        }
    });
    // The spot search always goes to the gel that is active at that moment; with none active the
    // request is dropped.
    connect(suchenWin_, &TSuchenWin::SpotRequested, this, [this](qint64 number) {
        if (TSpotWin* gel = ActiveGel()) {
            gel->SpotSuchen(number);
        }
    });
}

void TMainWin::mirrorCommand(QAction* command) {
    // A command with no registered views gives empty views, so nothing changes.
    const CommandViews views = views_.value(command);
    if (views.MenuItem != nullptr) {
        views.MenuItem->setEnabled(command->isEnabled());
        views.MenuItem->setVisible(command->isVisible());
        views.MenuItem->setChecked(command->isChecked());
    }
    if (views.Button != nullptr) {
        views.Button->setEnabled(command->isEnabled());
        views.Button->setVisible(command->isVisible());
    }
}

void TMainWin::updateWindowMenu() {
    // Items from the last opening are removed and deleted first, so each window pointer an item
    // captures lives only until the menu is next opened.
    for (QAction* item : std::as_const(windowListItems_)) {
        windowMenu_->removeAction(item);
        delete item;
    }
    windowListItems_.clear();
    const QList<QMdiSubWindow*> windows = workspace_->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    windowListItems_.append(windowMenu_->addSeparator());
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        QAction* item =
            windowMenu_->addAction(QString("&%1 %2").arg(number++).arg(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == workspace_->activeSubWindow());
        connect(item, &QAction::triggered, this,
                [this, window] { workspace_->setActiveSubWindow(window); });
        windowListItems_.append(item);
    }
}

QAction* TMainWin::Action(const QString& name) const {
    // Null for an unknown name.
    return actions_.value(name);
}

QList<QObject*> TMainWin::LanguageForms() const {
    // The forms that the language is applied to and written from; the main window comes first.
    return {const_cast<TMainWin*>(this), quantDlg_, piForm_, infoForm_, suchenWin_, spotInfoWin_,
            helpWin_, attrForm_, matchDlg_, matchForm_};
}

void TMainWin::SetUserInterface(UserInterface* ui) {
    ui_ = ui != nullptr ? ui : messageBoxes_.get();
    // The search window is given the same interface, so both report through it.
    suchenWin_->SetUserInterface(ui_);
}

void TMainWin::SetStatusLine(Progress* progress) {
    progress_ = progress != nullptr ? progress : statusProgress_.get();
}

Progress& TMainWin::StatusLine() const {
    return *progress_;
}

QString TMainWin::Lookup(const char* key) const {
    return QString::fromStdString(lang_.Lookup(key));
}

std::optional<QCursor> TMainWin::ToolModeCursor() const {
    const int number = CursorOfMode(toolMode_);
    // A mode without a cursor number yields no cursor, so callers keep their own.
    if (number < 0) {
        return std::nullopt;
    }
    return cursors_[static_cast<std::size_t>(number)];
}

bool TMainWin::event(QEvent* event) {
    // Hints read "short|long"; the status line shows the long part, which is what the
    // status tips hold.
    if (event->type() == QEvent::StatusTip) {
        // Taking the event keeps it from QMainWindow's status bar: a temporary status bar message
        // would hide the panels.
        panel1_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

QList<TSpotWin*> TMainWin::GelWindows() const {
    QList<TSpotWin*> open;
    // In document order; gels that are closing are left out.
    for (const GelDocument* document : documents_.Gels()) {
        TSpotWin* gel = gelWindows_.value(document);
        if (gel != nullptr && !gel->IsClosing()) {
            open.append(gel);
        }
    }
    return open;
}

TSpotWin* TMainWin::ActiveGel() const {
    // The current window is the active one, or the last active one while the program is
    // in the background.
    QMdiSubWindow* window = workspace_->currentSubWindow();
    return window != nullptr ? qobject_cast<TSpotWin*>(window->widget()) : nullptr;
}

TSpotWin* TMainWin::AddGelWindow(std::unique_ptr<GelDocument> document) {
    return showGelWindow(documents_.Add(std::move(document)));
}

TSpotWin* TMainWin::showGelWindow(GelDocument& document) {
    auto* gel = new TSpotWin(*this, document);
    // The map lets the matchset and the destructor find a document's window.
    gelWindows_.insert(&document, gel);
    // The document goes only when nothing of its window is left that could still read it.
    connect(gel, &QObject::destroyed, this, [this, &document] { documents_.Close(document); });
    QMdiSubWindow* window = workspace_->addSubWindow(gel);
    // Closing the sub-window deletes the gel, and its destroyed signal then closes the document.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(ProgramIcon());
    // Its size until it is placed; a workspace not shown yet leaves it so.
    window->resize(640, 480);
    window->show();
    workspace_->setActiveSubWindow(window);
    // The zoom is set before placing, so placeGelWindow sizes the window to the picture at 100 %.
    gel->NewZoom(100);
    // The first gel gets slot 0. The counter returns to 0 only once every gel window is gone.
    placeGelWindow(window, nextCascadeSlot_++);
    // Inside a matchset the outlines show the colours of their match status.
    gel->SpotFrames(gel->WholeImage());
    return gel;
}

void TMainWin::GelWindowDestroyed(TSpotWin* gel) {
    gelWindows_.remove(&gel->Document());
    // The document's matchset link goes with its window.
    matchsetLinks_.erase(&gel->Document());
    if (activeGel_ == gel) {
        activeGel_ = nullptr;
    }
    if (gelWindows_.isEmpty()) {
        nextCascadeSlot_ = 0;
        // The status-line and tool state is left alone while the main window is being destroyed.
        if (!destroying_) {
            UpDateSpeed(false, Tool::None);
        }
    }
}

void TMainWin::ShowPointerText(const QString& text) {
    panel1_->setText(text);
}

void TMainWin::ShowZoomText(const QString& text) {
    panel3_->setText(text);
}

bool TMainWin::InOpenMatchset(const GelDocument& document) const {
    // Matchset indices start at 1; 0 means the document is in no open matchset.
    return documents_.MatchIndex(document) > 0;
}

MatchsetEdits* TMainWin::MatchsetLink(const GelDocument& document) {
    if (!InOpenMatchset(document)) {
        return nullptr;
    }
    // Created on first use and owned by matchsetLinks_ until the gel window is destroyed.
    std::unique_ptr<MatchsetGelEdits>& link = matchsetLinks_[&document];
    if (!link) {
        link = std::make_unique<MatchsetGelEdits>(documents_, document);
    }
    return link.get();
}

int TMainWin::MatchStatus(const GelDocument& document, int32_t spot) const {
    const MatchType& matchset = documents_.Matchset;
    const int32_t image = documents_.MatchIndex(document);
    if (image < 1 || image > matchset.ImageCount || spot < 1 || spot > MaxSpots) {
        return Unassigned;
    }
    return matchset.Status(image, spot);
}

void TMainWin::ShowAnalysis() {
    Action("AnalyseZeigen")->trigger();
}

void TMainWin::ShowSpotInfo(const GelDocument& document, int32_t spot) {
    const QString point = Locale().decimalPoint();
    // Decimal points longer than one character fall back to '.'.
    const char separator = point.size() == 1 ? point.at(0).toLatin1() : '.';
    spotInfoWin_->ShowValues(SpotInfoValues(document, spot, separator));
    showMatchLines(document, spot);
    // Placed only the first time. After that the window keeps wherever the user moved it.
    if (!spotInfoPlaced_) {
        // At the top right of the workspace, where it covers the least of the gels.
        spotInfoWin_->adjustSize();
        const QRect area = workspace_->viewport()->rect();
        const QPoint corner = workspace_->viewport()->mapToGlobal(area.topRight());
        // Below the match status window, which has that place while a matchset is open.
        const int top = matchForm_->isVisible() ? matchForm_->frameGeometry().bottom() + 1
                                                : corner.y();
        spotInfoWin_->move(corner.x() - spotInfoWin_->frameGeometry().width(), top);
        spotInfoPlaced_ = true;
    }
    spotInfoWin_->show();
    spotInfoWin_->raise();
}

void TMainWin::showMatchLines(const GelDocument& document, int32_t spot) {
    const MatchType& matchset = documents_.Matchset;
    const int32_t image = documents_.MatchIndex(document);
    if (image < 1 || image > matchset.ImageCount || spot < 1 || spot > MaxSpots) {
        const QString none = Lookup("KeinMatchset");
        spotInfoWin_->ShowMatchLines(none, none, none);
        return;
    }
    const QString point = Locale().decimalPoint();
    const char separator = point.size() == 1 ? point.at(0).toLatin1() : '.';
    Calibration calibration(matchset, Ui());
    const float scaled = calibration.KalInten(image, spot);
    // A calibrated intensity below 0.001 in size is shown as the "no landmarks" text.
    const QString kalInt = std::fabs(scaled) < 0.001f
                               ? Lookup("KeineLandmarks")
                               : QString::fromStdString(FixedText(scaled, 2, 7, separator));
    QString matchSpots = "keine Zuordnung";
    // A row above 0 lists the matched spot number of every gel in the matchset in order, for
    // example "12,0,7" for three gels. Otherwise the fixed German text stays.
    if (const int32_t row = FindRow(matchset, image, spot); row > 0) {
        QStringList entries;
        for (int32_t gel = 1; gel <= matchset.ImageCount; ++gel) {
            entries.append(QString::number(matchset.Table.Item(row, gel)));
        }
        matchSpots = entries.join(',');
    }
    spotInfoWin_->ShowMatchLines(kalInt, matchSpots,
                                 Lookup(MatchStatusKey(matchset.Status(image, spot))));
}

void TMainWin::spotInfoHidden() {
    // Every open gel drops its shown spot once the spot data window is hidden.
    for (TSpotWin* gel : GelWindows()) {
        gel->HideShownSpot();
    }
}

// pi and mw serve as in and out parameters; on cancel they are left unchanged and false is
// returned.
bool TMainWin::AskMarkerValues(float& pi, float& mw) {
    piForm_->SetUserInterface(&Ui());
    piForm_->SetValues(pi, mw);
    if (runDialog(*piForm_) != QDialog::Accepted) {
        return false;
    }
    pi = piForm_->Pi();
    mw = piForm_->Mw();
    return true;
}

void TMainWin::placeGelWindow(QMdiSubWindow* window, int slot) {
    auto* gel = qobject_cast<TSpotWin*>(window->widget());
    const QRect area = workspace_->viewport()->rect();
    // A window the workspace opened maximised, beside a maximised one, stays so.
    if (gel == nullptr || !window->isVisible() || window->isMaximized() || area.isEmpty()) {
        return;
    }
    // The frame: title bar and borders around the gel window.
    QMargins frame = window->contentsMargins();
    if (const QLayout* layout = window->layout()) {
        frame += layout->contentsMargins();
    }
    const QSize picture = gel->Image()->size();
    // A picture refused at every zoom has no size; its window takes the workspace.
    const QSize wanted = picture.isEmpty() ? area.size() : picture.grownBy(frame);
    // placing_ stops eventFilter from re-placing windows while this resize is in progress.
    placing_ = true;
    window->setGeometry(CascadeGeometry(area, wanted, slot, CascadeStep(window)));
    gel->FormResize();
    placing_ = false;
    // Recorded after FormResize, so the comparison in eventFilter sees the final geometry.
    window->setProperty(PlacedGeometryProperty, window->geometry());
    window->setProperty(CascadeSlotProperty, slot);
}

bool TMainWin::eventFilter(QObject* watched, QEvent* event) {
    // Until the user moves or sizes them, gel windows follow the workspace: at start-up the
    // first gels are placed before the window system has given the program its full size.
    if (watched == workspace_->viewport() && event->type() == QEvent::Resize && !placing_) {
        for (QMdiSubWindow* window : workspace_->subWindowList(QMdiArea::CreationOrder)) {
            // A window is re-placed only while its geometry still equals the recorded one, that
            // is, until the user moves or sizes it. Windows are handled in creation order with
            // their own slots.
            if (!window->isMinimized() && !window->isMaximized() &&
                window->property(PlacedGeometryProperty).toRect() == window->geometry()) {
                placeGelWindow(window, window->property(CascadeSlotProperty).toInt());
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace gelmira
