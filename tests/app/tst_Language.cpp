// Component keys, relabelling, the language switch, the language-file writer and help.

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/FileDialog.h"
#include "app/HelpWin.h"
#include "app/InfoForm.h"
#include "app/LanguageWriter.h"
#include "app/QtUserInterface.h"
#include "app/SpotWin.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// English language file written into the temporary data directory as "component path = text"
// lines. Besides real captions, it holds keys naming actions, a key for the numbered recent-file
// item and a "short|long" hint, which relabelling checks to have no effect or to split as
// expected.
const char* const EnglishFile = R"(MainWin = Gelmira
MainWin.MainMenu.Datei = &File
MainWin.MainMenu.Bearbeiten.Drehen1801 = Rotate 180°
MainWin.MainMenu.Datei.Bildsichernunter1 = Save image &as
MainWin.ToolBarDatei.SpeedOeffnen.Hint = Open|Opens a BMP file
MainWin.Drehen180 = Action keyed by form
MainWin.ActionList1.Drehen90imUZS = Action keyed by list
MainWin.MainMenu.Datei.File1 = Recent file
MainWin.OpenDialog = Open
MainWin.BottomPanel.Panel1.Hint = Status|Messages
InfoForm = About Gelmira
InfoForm.OkButton = OK
HelpWin.CloseButton = Close
HilfeNichtGefunden = Help file not found:
Vergrößerung = Zoom)";

// Names only a few keys, so switching to German shows which texts stay as the English file left
// them.
const char* const GermanFile = R"(MainWin.MainMenu.Bearbeiten.Drehen1801 = &Drehen 180°
MainWin.MainMenu.Datei = &Datei
HilfeNichtGefunden = Hilfedatei nicht gefunden:
Vergrößerung = Vergrößerung)";

// The language files as the build ships them beside the program.
std::string ShippedFile(const char* name) {
    return std::string(GELMIRA_RUNTIME_DIR) + "/" + name;
}

// Looks for Qt's German base catalogue so the locale test can be skipped where it is not
// installed.
bool QtHasGermanTranslations() {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm");
}

// "<missing>" turns a wrong path into a readable failed comparison instead of a null dereference.
QString ItemText(TMainWin& win, const QString& path) {
    QObject* component = FindByPath(&win, path);
    return component != nullptr ? ComponentText(component) : QString("<missing>");
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private:
    TempDir dataDir_;
    ScriptedUserInterface ui_;

    // The trailing '/' lets file names be appended directly, as in DataDir() + "Gelmira-EN.html".
    QString DataDir() const { return QString::fromStdString(dataDir_.Path().string()) + '/'; }

    // Every window gets the scripted interface so no real dialog opens during a test.
    std::unique_ptr<TMainWin> NewWindow() {
        auto win = std::make_unique<TMainWin>(DataDir());
        win->SetUserInterface(&ui_);
        return win;
    }

private slots:
    // QtTest runs init before each test function, and dataDir_ outlives them all. Rewriting the
    // files here undoes switchingLanguage overwriting the German file and
    // missingLanguageFileSwitchesAllTheSame removing it. No Gelmira-DE.html is written, which the
    // help test relies on.
    void init() {
        WriteLanguageFile(dataDir_.File("Gelmira-EN.txt"), EnglishFile);
        WriteLanguageFile(dataDir_.File("Gelmira-DE.txt"), GermanFile);
        WriteFileBytes(dataDir_.File("Gelmira-EN.html"), "<html><body>Help</body></html>");
    }

    // MenuItemName drops '&', blanks, dots and a lone "&" word, spells out umlauts and ß, keeps
    // capitals and appends "1". For "&Drehen 180°" the degree sign is dropped too, so "Drehen180"
    // plus "1" gives "Drehen1801".
    void menuItemNames_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("degree") << "&Drehen 180°"
                                << "Drehen1801";
        QTest::newRow("mnemonic inside") << "Drehen 90° &im UZS"
                                         << "Drehen90imUZS1";
        QTest::newRow("blank") << "&Horizontal spiegeln"
                               << "Horizontalspiegeln1";
        QTest::newRow("umlaut") << "Bild &öffnen"
                                << "Bildoeffnen1";
        QTest::newRow("capital umlaut") << "Ü&bereinander"
                                        << "Uebereinander1";
        QTest::newRow("sharp s") << "Matchset schließen"
                                 << "Matchsetschliessen1";
        QTest::newRow("dots") << "Quelle wählen..."
                              << "Quellewaehlen1";
        QTest::newRow("ampersand word") << "Pi & Mol Spots"
                                        << "PiMolSpots1";
        QTest::newRow("capitals kept") << "BMP Sichern"
                                       << "BMPSichern1";
    }

    void menuItemNames() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(MenuItemName(caption), name);
    }

    // Rows show where components sit: menu items under their menus in MainWin.MainMenu, tool
    // buttons under their toolbar, actions under ActionList1, and the about box, help window and
    // gel window as forms of their own.
    void componentPaths_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("path");
        QTest::newRow("menu item") << "Drehen1801"
                                   << "MainWin.MainMenu.Bearbeiten.Drehen1801";
        QTest::newRow("submenu") << "Bildsichernunter1"
                                 << "MainWin.MainMenu.Datei.Bildsichernunter1";
        QTest::newRow("submenu item") << "BMPSichern1"
                                      << "MainWin.MainMenu.Datei.Bildsichernunter1.BMPSichern1";
        QTest::newRow("top menu") << "Hilfe"
                                  << "MainWin.MainMenu.Hilfe";
        QTest::newRow("tool button") << "SpeedOeffnen"
                                     << "MainWin.ToolBarDatei.SpeedOeffnen";
        QTest::newRow("status panel") << "Panel1"
                                      << "MainWin.BottomPanel.Panel1";
        QTest::newRow("command action") << "Drehen180"
                                        << "MainWin.ActionList1.Drehen180";
        QTest::newRow("about box button") << "OkButton"
                                          << "InfoForm.OkButton";
        QTest::newRow("help button") << "BackButton"
                                     << "HelpWin.BackButton";
        QTest::newRow("gel window part") << "ScrollBox"
                                         << "SpotWin.ScrollBox";
    }

    void componentPaths() {
        QFETCH(QString, objectName);
        QFETCH(QString, path);
        auto win = NewWindow();
        // The gel window is added so SpotWin's parts exist for the last row.
        win->AddGelWindow(MakeGel(10, 10));
        QObject* component = win->findChild<QObject*>(objectName);
        QVERIFY2(component != nullptr, qPrintable(objectName));
        QCOMPARE(ComponentPath(component), path);
    }

    // The constructor leaves "Deutsch" checked and a help file that is no language page.
    // LoadStartLanguage then still loads English: the check marks swap, the menu caption comes
    // from the English file, and the help file becomes the English page.
    void startUpLoadsEnglishAlthoughGermanIsChecked() {
        auto win = NewWindow();
        QVERIFY(win->Action("Deutsch")->isChecked());
        QCOMPARE(win->HelpFile(), DataDir() + "RAVADARIZAREDERAVI.html");
        win->LoadStartLanguage();
        QVERIFY(win->Action("Englisch")->isChecked());
        QVERIFY(!win->Action("Deutsch")->isChecked());
        QCOMPARE(ItemText(*win, "MainWin.MainMenu.Bearbeiten.Drehen1801"), QString("Rotate 180°"));
        // Lookup reads keys that belong to no component.
        QCOMPARE(win->Lookup("Vergrößerung"), QString("Zoom"));
        QCOMPARE(win->HelpFile(), DataDir() + "Gelmira-EN.html");
    }

    void relabelling() {
        auto win = NewWindow();
        win->LoadStartLanguage();
        QCOMPARE(ItemText(*win, "MainWin.MainMenu.Datei"), QString("&File"));
        QCOMPARE(ItemText(*win, "MainWin.MainMenu.Datei.Bildsichernunter1"),
                 QString("Save image &as"));
        // Keys that name actions have no effect: actions are not relabelled.
        QCOMPARE(win->Action("Drehen180")->text(), QString("&Drehen 180°"));
        QCOMPARE(win->Action("Drehen90imUZS")->text(), QString("Drehen 90° &im UZS"));
        // The "Hint" key splits at '|': the short half becomes the tool tip and the long half the
        // status tip.
        auto* open = win->findChild<QToolButton*>("SpeedOeffnen");
        QCOMPARE(open->toolTip(), QString("Open"));
        QCOMPARE(open->statusTip(), QString("Opens a BMP file"));
        // Recent-file entries keep their numbers.
        QCOMPARE(win->findChild<QAction*>("File1")->text(), QString("&1"));
        // The OpenDialog key sets the dialog's title, and Panel1's hint gives the panel's tool
        // tip.
        QCOMPARE(win->OpenDialog()->Title, QString("Open"));
        QCOMPARE(win->Panel1()->toolTip(), QString("Status"));
        QCOMPARE(win->InfoForm()->OkButton()->text(), QString("OK"));
        QCOMPARE(win->InfoForm()->windowTitle(), QString("About Gelmira"));
        QCOMPARE(win->HelpWin()->CloseButton()->text(), QString("Close"));
        // Absent keys leave the form's texts.
        QCOMPARE(win->HelpWin()->BackButton()->text(), QString("Zurück"));
        QCOMPARE(ItemText(*win, "MainWin.MainMenu.Bearbeiten.Drehen90imUZS1"),
                 QString("Drehen 90° &im UZS"));
    }

    void switchingLanguage() {
        auto win = NewWindow();
        win->LoadStartLanguage();
        const QString rotate = "MainWin.MainMenu.Bearbeiten.Drehen1801";

        // Switching to German swaps the check marks, applies the German file over the English
        // texts and moves the help file to the German page.
        win->Action("Deutsch")->trigger();
        QVERIFY(win->Action("Deutsch")->isChecked());
        QVERIFY(!win->Action("Englisch")->isChecked());
        QCOMPARE(ItemText(*win, rotate), QString("&Drehen 180°"));
        QCOMPARE(win->HelpFile(), DataDir() + "Gelmira-DE.html");
        // Texts the German file does not name stay as the English file left them.
        QCOMPARE(win->InfoForm()->OkButton()->text(), QString("OK"));

        // Choosing the checked language again does nothing, even after its file changed.
        WriteLanguageFile(dataDir_.File("Gelmira-DE.txt"),
                          std::string(rotate.toStdString()) + " = Geändert");
        win->Action("Deutsch")->trigger();
        auto* menuItem =
            qobject_cast<QAction*>(FindByPath(win.get(), "MainWin.MainMenu.Sprache.Deutsch1"));
        // Both the action and the "Sprache" menu item are triggered. Neither reloads the changed
        // file, and the menu item stays checked instead of toggling off.
        menuItem->trigger();
        QVERIFY(win->Action("Deutsch")->isChecked());
        QVERIFY(menuItem->isChecked());
        QVERIFY(!win->Action("Englisch")->isChecked());
        QCOMPARE(ItemText(*win, rotate), QString("&Drehen 180°"));

        // The menu item of the other language switches.
        qobject_cast<QAction*>(FindByPath(win.get(), "MainWin.MainMenu.Sprache.Englisch1"))
            ->trigger();
        // Unchecking follows through the action, and the English file brings the caption back.
        QVERIFY(win->Action("Englisch")->isChecked());
        QVERIFY(!menuItem->isChecked());
        QCOMPARE(ItemText(*win, rotate), QString("Rotate 180°"));
    }

    // Without its file the switch still goes ahead. The check mark and the help file change,
    // Lookup returns empty even for a key the English table had, and component texts keep the
    // English captions.
    void missingLanguageFileSwitchesAllTheSame() {
        auto win = NewWindow();
        win->LoadStartLanguage();
        QFile::remove(QString::fromStdString(dataDir_.File("Gelmira-DE.txt")));
        win->DeutschExecute();
        QVERIFY(win->Action("Deutsch")->isChecked());
        QCOMPARE(win->HelpFile(), DataDir() + "Gelmira-DE.html");
        QVERIFY(win->Lookup("Vergrößerung").isEmpty());
        QCOMPARE(ItemText(*win, "MainWin.MainMenu.Bearbeiten.Drehen1801"), QString("Rotate 180°"));
    }

    // The German window is never switched, so its forms hold their built-in texts. Writing those
    // texts and loading them into a window switched to English must bring every relabelled
    // component back to its German text and hint.
    void writtenFileRelabelsAnotherLanguageBack() {
        auto german = NewWindow();
        const std::string written = dataDir_.File("written.txt");
        QVERIFY(
            gelmira::WriteLanguageFile(QString::fromStdString(written), german->LanguageForms()));
        const std::string bytes = ReadFileBytes(written);
        // Non-ASCII characters take one byte, as the "\xB0" for the degree sign shows, and lines
        // end in "\r\n".
        QVERIFY(bytes.find("MainWin.MainMenu.Bearbeiten.Drehen1801 = &Drehen 180\xB0\r\n") !=
                std::string::npos);
        // A hint is written back as its short and long halves joined by '|', the form the reader
        // splits.
        QVERIFY(bytes.find("MainWin.ToolBarDatei.SpeedOeffnen.Hint = \xD6"
                           "ffnen|\xD6"
                           "ffnet ein BMP-File\r\n") != std::string::npos);
        QVERIFY(bytes.find("InfoForm.OkButton = Ok\r\n") != std::string::npos);
        QVERIFY(bytes.find("HelpWin = Hilfe\r\n") != std::string::npos);
        // Texts without a letter are values, not captions: a language file holding them
        // would reset the quantification parameters at every switch.
        for (const char* absent :
             {"BottomPanel.Panel1 =", "File1", "ActionList1", "SpotWin", "\n\n",
              "QuantDlg.Trennung =", "QuantDlg.Flaechen =", "QuantDlg.Pixelgroesse ="}) {
            QVERIFY2(bytes.find(absent) == std::string::npos, absent);
        }
        // Every '\n' must follow a '\r'. With "\n\n" absent as well, the file has no empty lines.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                QVERIFY(i > 0 && bytes[i - 1] == '\r');
            }
        }

        auto english = NewWindow();
        english->LoadStartLanguage();
        TStringHashtable table;
        LoadLanguage(table, written);
        for (QObject* form : english->LanguageForms()) {
            ApplyLanguage(table, form);
        }
        const QList<QObject*> forms = german->LanguageForms();
        // Forms are matched by index, so LanguageForms must list them in the same order for both
        // windows.
        for (int f = 0; f < forms.size(); ++f) {
            for (QObject* component : ComponentsOf(forms[f])) {
                if (!IsRelabelled(component)) {
                    continue;
                }
                const QString path = ComponentPath(component);
                QObject* twin = FindByPath(english->LanguageForms()[f], path);
                QVERIFY2(twin != nullptr, qPrintable(path));
                QCOMPARE(ComponentText(twin), ComponentText(component));
                // Hints are compared only where the German component has one.
                if (!Hint(component).isEmpty()) {
                    QCOMPARE(Hint(twin), Hint(component));
                }
            }
        }
    }

    void programWritesTheLanguageFileWithoutAWindow() {
        const QString program = QString(GELMIRA_RUNTIME_DIR) + "/gelmira";
        QVERIFY(QFileInfo::exists(program));
        const QString written = QString::fromStdString(dataDir_.File("from-program.txt"));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program start without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        run.setProcessEnvironment(environment);
        // With a target path the program writes the file and exits with 0. The file starts with
        // the main form's caption, and the help window's close button is written in German with ß
        // as a single byte.
        run.start(program, {"--write-language", written});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        const std::string bytes = ReadFileBytes(written.toStdString());
        QVERIFY(bytes.rfind("MainWin = Gelmira\r\n", 0) == 0);
        QVERIFY(bytes.find("HelpWin.CloseButton = Schlie\xDF"
                           "en\r\n") != std::string::npos);

        // Without a path the program must exit with a non-zero code.
        run.start(program, {"--write-language"});
        QVERIFY(run.waitForFinished(60000));
        QVERIFY(run.exitCode() != 0);
    }

    // ShortHint takes the text before the first '|' and LongHint the text after it. With no bar
    // both return the whole text, and later bars stay in the long half.
    void hintHalves_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("shortHint");
        QTest::addColumn<QString>("longHint");
        QTest::newRow("both") << "Open|Opens a file"
                              << "Open"
                              << "Opens a file";
        QTest::newRow("no bar") << "Open"
                                << "Open"
                                << "Open";
        QTest::newRow("empty long") << "Open|"
                                    << "Open"
                                    << "";
        QTest::newRow("second bar kept") << "a|b|c"
                                         << "a"
                                         << "b|c";
    }

    void hintHalves() {
        QFETCH(QString, hint);
        QFETCH(QString, shortHint);
        QFETCH(QString, longHint);
        QCOMPARE(ShortHint(hint), shortHint);
        QCOMPARE(LongHint(hint), longHint);
    }

    // The English help page exists and is shown. Gelmira-DE.html does not, so after switching the
    // browser shows the German file's "not found" text followed by the missing path.
    void helpShowsTheLanguagePageOrSaysItIsMissing() {
        auto win = NewWindow();
        win->LoadStartLanguage();
        win->InhaltClick();
        QVERIFY(win->HelpWin()->isVisible());
        QCOMPARE(win->HelpWin()->Browser()->source(),
                 QUrl::fromLocalFile(DataDir() + "Gelmira-EN.html"));
        QVERIFY(win->HelpWin()->Browser()->toPlainText().contains("Help"));

        win->DeutschExecute();
        const QString text = win->HelpWin()->Browser()->toPlainText();
        QCOMPARE(text, "Hilfedatei nicht gefunden: " + DataDir() + "Gelmira-DE.html");
        win->HelpWin()->close();
    }

    // The buttons of the program's message boxes read as the shipped language file names
    // them; a button the file has no text for keeps Qt's own text.
    void messageBoxButtons_data() {
        QTest::addColumn<QString>("languageFile");  // empty: a table without button texts
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("German question") << "Gelmira-DE.txt" << int(Buttons::YesNoCancel)
                                         << QStringList{"Ja", "Nein", "Abbruch"};
        QTest::newRow("German yes or no")
            << "Gelmira-DE.txt" << int(Buttons::YesNo) << QStringList{"Ja", "Nein"};
        QTest::newRow("German message")
            << "Gelmira-DE.txt" << int(Buttons::Ok) << QStringList{"Ok"};
        QTest::newRow("German ok or cancel")
            << "Gelmira-DE.txt" << int(Buttons::OkCancel) << QStringList{"Ok", "Abbruch"};
        QTest::newRow("English question")
            << "Gelmira-EN.txt" << int(Buttons::YesNoCancel) << QStringList{"Yes", "No", "Cancel"};
        QTest::newRow("English message")
            << "Gelmira-EN.txt" << int(Buttons::Ok) << QStringList{"OK"};
        QTest::newRow("no texts") << "" << int(Buttons::YesNoCancel)
                                  << QStringList{"&Yes", "&No", "Cancel"};
    }

    void messageBoxButtons() {
        QFETCH(QString, languageFile);
        QFETCH(int, buttons);
        QFETCH(QStringList, texts);
        TStringHashtable table;
        if (!languageFile.isEmpty()) {
            // A row with an empty file name leaves the table empty.
            LoadLanguage(table, ShippedFile(languageFile.toUtf8().constData()));
        }
        // The message box has no parent and takes its button texts from the table.
        QtUserInterface ui(nullptr, table);
        const std::unique_ptr<QMessageBox> box = ui.MessageBox(
            Message::Text("Gelmira"), Message::Text("Text"), Buttons(buttons), Icon::Question);
        QStringList shown;
        // Buttons are read in the fixed order Yes, No, Ok, Cancel, whatever the box's layout, so
        // each expected list follows that order.
        for (const QMessageBox::StandardButton which :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel}) {
            if (QAbstractButton* button = box->button(which)) {
                shown << button->text();
            }
        }
        QCOMPARE(shown, texts);
        QCOMPARE(box->text(), QString("Text"));
        // The message text is shown as plain text, so markup in it is not interpreted.
        QCOMPARE(box->textFormat(), Qt::PlainText);
    }

    // Qt's own texts (file dialogs, standard buttons the file has no text for) and the
    // program's way of writing dates follow the chosen language, and go back with it.
    void qtTextsAndLocaleFollowTheLanguage() {
        if (!QtHasGermanTranslations()) {
            QSKIP("Qt's German translations are not installed (qt6-translations-l10n)");
        }
        auto win = NewWindow();
        win->LoadStartLanguage();
        // After starting in English, Qt's strings stay untranslated and the short date format is
        // the dd/MM/yyyy of the English date row.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));
        QCOMPARE(win->Locale().dateFormat(QLocale::ShortFormat), QString("dd/MM/yyyy"));

        // German loads Qt's German catalogues, covering file dialogs, platform-theme buttons and
        // the locale.
        win->DeutschExecute();
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Suchen in:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
        QCOMPARE(win->Locale().language(), QLocale::German);
        // A box whose language file lacks the button texts falls back to Qt's German.
        TStringHashtable noTexts;
        // With an empty table, QtUserInterface leaves the No button to Qt, which is now
        // translated.
        QtUserInterface ui(nullptr, noTexts);
        const auto box = ui.MessageBox(Message(), Message(), Buttons::YesNo, Icon::None);
        QCOMPARE(box->button(QMessageBox::No)->text(), QString("&Nein"));

        // Switching back to English removes the German catalogues.
        win->EnglischExecute();
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));

        // Freeing the window takes its translations out of the program.
        win->DeutschExecute();
        // Destroying the window while German is active must also remove its translators.
        win.reset();
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));
    }

    // Before any language is loaded, the about box exists once, hidden, with its built-in German
    // texts and the program's name and version.
    void aboutBoxIsCreatedOnceAndLabelled() {
        auto win = NewWindow();
        TInfoForm* info = win->InfoForm();
        QVERIFY(info != nullptr);
        QCOMPARE(info->objectName(), QString("InfoForm"));
        QCOMPARE(info->windowTitle(), QString("Info über Gelmira"));
        QCOMPARE(info->TitleLabel()->text(), QString("Gelmira 2.0"));
        QVERIFY(info->VersionLabel()->text().contains("Version 2.0"));
        QCOMPARE(info->OkButton()->text(), QString("Ok"));
        QVERIFY(!info->isVisible());
        QCOMPARE(win->findChildren<TInfoForm*>().size(), 1);
    }
};

QTEST_MAIN(LanguageTest)
#include "tst_Language.moc"
