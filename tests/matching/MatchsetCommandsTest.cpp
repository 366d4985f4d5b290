// The matchset commands on gels saved in a temporary folder: new matchset, add image, save,
// save as, open with its consistency check, and close.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/GelDocument.h"
#include "document/SegFile.h"
#include "matching/MatchFile.h"
#include "matching/MatchTable.h"
#include "matching/MatchsetCommands.h"
#include "matching/MatchsetGels.h"
#include "support/TestSupport.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

namespace fs = std::filesystem;

// Fixture that runs MatchsetCommands on a real Workspace. The gels are written into a TempDir, and
// the scripted interface answers every dialog, while progress goes nowhere. The members are
// declared so that dir, ui, progress and workspace exist before commands, which is built from
// references to workspace, ui and progress.
class MatchsetCommandsTest : public ::testing::Test {
protected:
    // Saves a gel with `spots` as `name` in the folder (or a path below it).
    std::string Gel(const std::string& name, const std::vector<SquareSpot>& spots) {
        // Names may hold subfolders such as from/a.bmp, so the parent folders are created before
        // the gel is saved there.
        const std::string path = dir.File(name);
        fs::create_directories(fs::path(path).parent_path());
        // EXPECT rather than ASSERT: a fatal gtest assertion cannot be used in a function that
        // returns a value. After a failed save the path is still returned.
        EXPECT_TRUE(SaveSquareGel(path, spots, ui));
        return path;
    }

    // A new matchset of the gels, in order.
    void NewMatchset(const std::vector<std::string>& gels) {
        // The first gel starts the matchset and each further gel is added in order, so gels[i]
        // becomes image i+1. An ASSERT here only leaves this helper, so the calling test carries
        // on after a failure.
        ASSERT_NE(commands.NeuesMatchset(gels.front()), nullptr);
        for (std::size_t i = 1; i < gels.size(); ++i) {
            ASSERT_NE(commands.BildHinzufuegen(gels[i]), nullptr);
        }
    }

    // A match row of the given spots, one per gel (0 for none), with its statuses.
    int32_t AddRow(const std::vector<int32_t>& spots) {
        MatchType& matchset = workspace.Matchset;
        // FreeRow picks the row the entry goes into. AddRow returns it so tests can compare it
        // with FindRow after reopening.
        const int32_t row = FreeRow(matchset);
        // spots needs at least ImageCount entries. A 0 leaves that gel's cell of the row empty.
        for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
            matchset.Table.Item(row, image) = static_cast<uint16_t>(spots[image - 1]);
        }
        // Statuses are refreshed only after the whole row is written, so each gel's status is
        // worked out from the complete row. For example, {1, 2} makes both spots Paired, and {5,
        // 0} leaves spot 5 of gel 1 Unpaired.
        for (int32_t image = 1; image <= matchset.ImageCount; ++image) {
            RefreshStatus(matchset, image, spots[image - 1]);
        }
        return row;
    }

    // Closes the matchset and frees its gels, answering No to the question if there is one.
    void Close() {
        // One No is queued for the save question a changed matchset raises. If no question comes,
        // the unused answer is cleared below so it cannot answer a later command.
        ui.Script.push_back(Answer::No);
        const MatchsetClosing closing = commands.MatchsetSchliessen();
        ASSERT_TRUE(closing.Closed);
        // Closing the matchset hands its gels back without closing them. They are closed here
        // because a new or opened matchset needs an empty workspace.
        for (GelDocument* gel : closing.Gels) {
            workspace.Close(*gel);
        }
        ui.Script.clear();
        ASSERT_TRUE(workspace.Gels().empty());
    }

    // Images is indexed from 1, like the image numbers used in the table and the statuses.
    GelDocument& Gel(int32_t image) { return *workspace.Matchset.Images[image]; }
    MatchType& Matchset() { return workspace.Matchset; }

    TempDir dir;
    ScriptedUserInterface ui;
    NoProgress progress;
    Workspace workspace;
    MatchsetCommands commands{workspace, ui, progress};
};

// Even with one gel and no rows, the match file has its full fixed size. The table file holds only
// the gel's name line and the column header line.
TEST_F(MatchsetCommandsTest, OneGelWithoutRowsSavesTheWholeFileAndATwoLineTable) {
    const std::string gel = Gel("a.bmp", NumberedSquares(3));
    NewMatchset({gel});
    EXPECT_TRUE(Matchset().IsOpen);
    EXPECT_TRUE(Matchset().Changed);
    EXPECT_EQ(workspace.MatchIndex(Gel(1)), 1);

    const std::string file = dir.File("set.mat");
    ASSERT_TRUE(commands.MatchsetSichernUnter(file));
    EXPECT_TRUE(ui.Asked.empty());
    EXPECT_FALSE(Matchset().Changed);
    EXPECT_EQ(Matchset().FileName, file);
    const std::string bytes = ReadFileBytes(file);
    // The size does not depend on the contents: the damaged-file test refuses both a truncated
    // file and one with a byte appended.
    ASSERT_EQ(bytes.size(), 752633u);
    // These nine header bytes are the ones the wrong-header test changes one at a time.
    EXPECT_EQ(bytes.substr(0, 9), "\x08MAT1.01a");
    // A name slot stores the path's length in one byte, followed by the path's characters.
    EXPECT_EQ(static_cast<uint8_t>(bytes[750073]), gel.size());
    EXPECT_EQ(bytes.substr(750074, gel.size()), gel);
    // The table is written beside the match file, under the same name with the extension TXT.
    EXPECT_EQ(ReadFileBytes(dir.File("set.TXT")), gel + "\t0.00\r\nNr.\tInt.\t\r\n");
}

TEST_F(MatchsetCommandsTest, ASavedMatchsetOpensAsItWasSaved) {
    const std::string a = Gel("a.bmp", NumberedSquares(6));
    const std::string b = Gel("b.bmp", NumberedSquares(6));
    NewMatchset({a, b});
    // Row 2 pairs spot 2 of gel 1 with spot 1 of gel 2. FindRow(…, 2, 1) must find that row again
    // after reopening.
    AddRow({1, 2});
    AddRow({2, 1});
    AddRow({3, 3});
    // Setting LandmarkCount after adding the rows makes the first three rows landmarks. RowCount
    // still counts all four rows.
    Matchset().LandmarkCount = 3;
    AddRow({5, 0});
    // An Excluded status that no row explains must survive the save and reopen unchanged.
    Matchset().Status(2, 6) = Excluded;
    const std::string file = dir.File("set.mat");
    ASSERT_TRUE(commands.MatchsetSichernUnter(file));
    const std::string saved = ReadFileBytes(file);
    Close();

    ASSERT_TRUE(commands.MatchsetOeffnen(file));
    EXPECT_TRUE(ui.Asked.empty());
    EXPECT_TRUE(Matchset().IsOpen);
    EXPECT_FALSE(Matchset().Changed);
    EXPECT_EQ(Matchset().FileName, file);
    ASSERT_EQ(Matchset().ImageCount, 2);
    EXPECT_EQ(Gel(1).Caption, a);
    EXPECT_EQ(Gel(2).Caption, b);
    EXPECT_EQ(workspace.MatchIndex(Gel(2)), 2);
    EXPECT_EQ(Matchset().RowCount, 4);
    EXPECT_EQ(Matchset().LandmarkCount, 3);
    EXPECT_EQ(FindRow(Matchset(), 2, 1), 2);
    EXPECT_EQ(Matchset().Status(1, 5), Unpaired);
    EXPECT_EQ(Matchset().Status(2, 6), Excluded);

    // Saved again unchanged, the file is the same byte for byte.
    ASSERT_TRUE(commands.MatchsetSichern());
    EXPECT_EQ(ReadFileBytes(file), saved);
}

TEST_F(MatchsetCommandsTest, EmptySlotsAreSkippedAndTheGelsNumberedInSlotOrder) {
    const std::string a = Gel("a.bmp", NumberedSquares(2));
    const std::string b = Gel("b.bmp", NumberedSquares(2));
    const std::string c = Gel("c.bmp", NumberedSquares(2));
    NewMatchset({a, b, c});
    const std::string file = dir.File("set.mat");
    ASSERT_TRUE(commands.MatchsetSichernUnter(file));
    Close();
    std::string bytes = ReadFileBytes(file);
    // Zeroes the 256 bytes after the name slot read at 750073, so the second gel's slot reads as
    // empty. Opening must skip it and number the third gel as image 2.
    bytes.replace(750073 + 256, 256, std::string(256, '\0'));
    WriteFileBytes(file, bytes);

    ASSERT_TRUE(commands.MatchsetOeffnen(file));
    ASSERT_EQ(Matchset().ImageCount, 2);
    EXPECT_EQ(Gel(1).Caption, a);
    EXPECT_EQ(Gel(2).Caption, c);
    EXPECT_EQ(workspace.Gels().size(), 2u);
}

// Spot 7 of the first gel deleted and spot 3 moved while the matchset was closed: exactly
// their assignments go, their partners are left alone, and the user is told once.
TEST_F(MatchsetCommandsTest, AGelEditedAfterSavingLosesTheChangedSpotsAssignments) {
    // NumberedSquares is 0-based, so spots[6] is spot 7 and spots[2] is spot 3.
    const std::vector<SquareSpot> spots = NumberedSquares(9);
    const std::string a = Gel("a.bmp", spots);
    const std::string b = Gel("b.bmp", spots);
    NewMatchset({a, b});
    for (int32_t spot = 1; spot <= 9; ++spot) {
        AddRow({spot, spot});
    }
    ASSERT_TRUE(commands.MatchsetSichernUnter(dir.File("set.mat")));
    Close();

    {
        GelDocument edited;
        ASSERT_TRUE(edited.Open(a, ui, progress));
        EraseSquare(edited, spots[6]);
        EraseSquare(edited, spots[2]);
        // Spot 3 is redrawn one pixel to the right under the same number, so only its position
        // differs from the saved matchset.
        DrawSquare(edited, {3, spots[2].X + 1, spots[2].Y}, 20);
        ASSERT_TRUE(edited.Save(ui, progress));
    }
    ASSERT_TRUE(commands.MatchsetOeffnen(dir.File("set.mat")));
    // Both changed spots are reported in a single information message, and the reopened matchset
    // counts as changed.
    ASSERT_EQ(ui.AskedKeys(), std::vector<std::string>{"ÄnderungenVerarbeitet"});
    EXPECT_EQ(ui.Asked[0].Title, Message::Text("Gelmira"));
    EXPECT_EQ(ui.Asked[0].IconKind, Icon::Information);
    EXPECT_TRUE(Matchset().Changed);
    for (int32_t spot = 1; spot <= 9; ++spot) {
        const bool changed = spot == 3 || spot == 7;
        // Only gel 1's cells for spots 3 and 7 are cleared. Gel 2 keeps its numbers, so those two
        // partners become Unpaired while gel 1's spots become Unassigned.
        EXPECT_EQ(Matchset().Table.Item(spot, 1), changed ? 0 : spot) << spot;
        EXPECT_EQ(Matchset().Table.Item(spot, 2), spot) << spot;
        EXPECT_EQ(Matchset().Status(1, spot), changed ? Unassigned : Paired) << spot;
        EXPECT_EQ(Matchset().Status(2, spot), changed ? Unpaired : Paired) << spot;
    }
}

// After spots 3, 5 and 6 are erased, spot 4 is the highest one left. Saving lowers the count to 4
// in the gel, the matchset and the file. The hole at spot 3 stays, with its position data zeroed.
TEST_F(MatchsetCommandsTest, SavingLowersTheSpotCountPastTrailingDeletedSpots) {
    const std::vector<SquareSpot> spots = NumberedSquares(6);
    NewMatchset({Gel("a.bmp", spots)});
    EraseSquare(Gel(1), spots[2]);
    EraseSquare(Gel(1), spots[4]);
    EraseSquare(Gel(1), spots[5]);
    ASSERT_TRUE(commands.MatchsetSichernUnter(dir.File("set.mat")));
    EXPECT_EQ(Gel(1).SpotCount, 4);
    EXPECT_EQ(Matchset().SpotCounts[0], 4);
    EXPECT_EQ(Matchset().SpotData.Item(1, DataX, 3), 0);
    const std::string bytes = ReadFileBytes(dir.File("set.mat"));
    // The file carries the lowered count at the position read here, with a zero in the following
    // byte.
    EXPECT_EQ(bytes[750009], 4);
    EXPECT_EQ(bytes[750010], 0);
}

// The file holds no values of spots above 1250; their assignments are checked by position.
TEST_F(MatchsetCommandsTest, SpotsAbove1250LoseTheirValuesButKeepTheirAssignments) {
    // Gels may use spot numbers above 1250. Rows pairing 1300 with 1500 and 1500 with 1300 check
    // that assignments survive the reopen without being mixed up.
    const std::vector<SquareSpot> spots = {{1, 10, 10}, {2, 20, 10}, {1300, 30, 30}, {1500, 50, 30}};
    NewMatchset({Gel("a.bmp", spots), Gel("b.bmp", spots)});
    const int32_t row = AddRow({1300, 1500});
    AddRow({1500, 1300});
    ASSERT_TRUE(commands.MatchsetSichernUnter(dir.File("set.mat")));
    const float intensity = Gel(1).Spots.SpotInten[1300];
    ASSERT_GT(intensity, 0.0f);
    // Before saving, the matchset holds the intensity of spot 1300 taken from the gel. After
    // reopening it is zero, while the gel's own analysis still holds the value.
    EXPECT_EQ(Matchset().SpotValues.Item(1, ValueInten, 1300), intensity);
    Close();

    ASSERT_TRUE(commands.MatchsetOeffnen(dir.File("set.mat")));
    EXPECT_TRUE(ui.Asked.empty());
    EXPECT_FALSE(Matchset().Changed);
    EXPECT_EQ(Matchset().SpotValues.Item(1, ValueInten, 1300), 0.0f);
    EXPECT_EQ(Gel(1).Spots.SpotInten[1300], intensity);
    EXPECT_EQ(FindRow(Matchset(), 1, 1300), row);
    EXPECT_EQ(FindRow(Matchset(), 2, 1500), row);
    EXPECT_EQ(Matchset().Status(1, 1300), Paired);
    EXPECT_EQ(Matchset().Status(2, 1300), Paired);
    // Spot 17 was never drawn. Lying below the highest spot number, it reads back as Excluded.
    EXPECT_EQ(Matchset().Status(1, 17), Excluded);  // a hole below the count
}

TEST_F(MatchsetCommandsTest, AFileWithAWrongHeaderOpensNothing) {
    NewMatchset({Gel("a.bmp", NumberedSquares(2))});
    const std::string file = dir.File("set.mat");
    ASSERT_TRUE(commands.MatchsetSichernUnter(file));
    Close();
    const std::string valid = ReadFileBytes(file);
    for (std::size_t offset = 0; offset < 9; ++offset) {
        std::string bytes = valid;
        // Flips one bit of one header byte at a time. Any single changed byte among the nine must
        // make opening fail with one warning and leave nothing open.
        bytes[offset] = static_cast<char>(bytes[offset] ^ 0x20);
        WriteFileBytes(file, bytes);
        ui.Asked.clear();
        EXPECT_FALSE(commands.MatchsetOeffnen(file)) << offset;
        EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"MatchFileNichtGeöffnet"}) << offset;
        EXPECT_EQ(ui.Asked[0].Title, Message::Text("Gelmira"));
        EXPECT_EQ(ui.Asked[0].IconKind, Icon::Warning);
        EXPECT_FALSE(Matchset().IsOpen);
        EXPECT_TRUE(workspace.Gels().empty());
    }
}

TEST_F(MatchsetCommandsTest, ADamagedFileIsRefusedWithItsReasonAndOpensNothing) {
    NewMatchset({Gel("a.bmp", NumberedSquares(2))});
    const std::string file = dir.File("set.mat");
    ASSERT_TRUE(commands.MatchsetSichernUnter(file));
    Close();
    const std::string valid = ReadFileBytes(file);
    const struct {
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {valid.substr(0, 700000), "MatchGrößeFalsch"},
        {valid + "x", "MatchGrößeFalsch"},
        {valid.substr(0, 750069) + "\x99\x3a" + valid.substr(750071), "MatchZeilenUngültig"},
        {valid.substr(0, 9) + "\xdd\x05" + valid.substr(11), "MatchSpotnummerUngültig"},
    };
    // Each damaged case expects the general damaged-file message followed by its specific reason
    // key, with no matchset or gel left open.
    for (const auto& damaged : cases) {
        WriteFileBytes(file, damaged.Bytes);
        ui.Asked.clear();
        EXPECT_FALSE(commands.MatchsetOeffnen(file));
        EXPECT_EQ(ui.AskedKeys(), (std::vector<std::string>{"MatchDateiBeschädigt", damaged.Reason}));
        EXPECT_FALSE(Matchset().IsOpen);
        EXPECT_TRUE(workspace.Gels().empty());
    }
    ui.Asked.clear();
    // A file that does not exist gets its own message, not the damaged-file one.
    EXPECT_FALSE(commands.MatchsetOeffnen(dir.File("none.mat")));
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"KannNichtGeöffnetWerden"});
}

// Without the second gel, the third would take the second's rows: the matchset does not
// open, and the user learns which gel is missing.
TEST_F(MatchsetCommandsTest, AMissingGelIsNamedAndTheMatchsetNotOpened) {
    const std::string a = Gel("a.bmp", NumberedSquares(2));
    const std::string b = Gel("b.bmp", NumberedSquares(2));
    const std::string c = Gel("c.bmp", NumberedSquares(2));
    NewMatchset({a, b, c});
    ASSERT_TRUE(commands.MatchsetSichernUnter(dir.File("set.mat")));
    Close();
    // Removing the middle gel would shift the third gel onto the second gel's rows. Opening must
    // fail rather than open a shortened set.
    fs::remove(b);

    EXPECT_FALSE(commands.MatchsetOeffnen(dir.File("set.mat")));
    EXPECT_EQ(ui.AskedKeys(),
              (std::vector<std::string>{"BildNichtLesbar", "KannDateiNichtLesen", "MatchsetBildFehlt"}));
    // The first piece of the last message names the path of the missing gel.
    EXPECT_EQ(ui.Asked.back().Text.Pieces().front().Value, "File " + b + " ");
    EXPECT_FALSE(Matchset().IsOpen);
    EXPECT_TRUE(workspace.Gels().empty());
}

TEST_F(MatchsetCommandsTest, SaveAsAsksOnceBeforeReplacingOtherImages) {
    // Gels named a.bmp and b.bmp already exist in to/, so saving the matchset there would replace
    // them. One yes/no question covers both files.
    const std::string a = Gel("from/a.bmp", NumberedSquares(2));
    const std::string b = Gel("from/b.bmp", NumberedSquares(3));
    const std::string otherA = Gel("to/a.bmp", NumberedSquares(5));
    const std::string otherB = Gel("to/b.bmp", NumberedSquares(5));
    const std::string before = ReadFileBytes(otherA);
    NewMatchset({a, b});
    const std::string file = dir.File("to/set.mat");

    // With No, nothing is written: no match file appears, the old gel keeps its bytes, and
    // captions and FileName stay as they were.
    ui.Script = {Answer::No};
    EXPECT_FALSE(commands.MatchsetSichernUnter(file));
    ASSERT_EQ(ui.Asked.size(), 1u);
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"SollBilderÜberschreiben"});
    EXPECT_EQ(ui.Asked[0].Title, Message::Key("MatchsetSichern"));
    EXPECT_EQ(ui.Asked[0].ButtonSet, Buttons::YesNo);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadFileBytes(otherA), before);
    EXPECT_EQ(Gel(1).Caption, a);
    EXPECT_TRUE(Matchset().FileName.empty());

    ui.Asked.clear();
    // With Yes, the gels are saved into to/ under their own names, and their captions follow the
    // new paths.
    ui.Script = {Answer::Yes};
    ASSERT_TRUE(commands.MatchsetSichernUnter(file));
    EXPECT_EQ(ui.Asked.size(), 1u);
    EXPECT_EQ(Gel(1).Caption, otherA);
    EXPECT_EQ(Gel(2).Caption, otherB);
    EXPECT_EQ(Matchset().FileName, file);
    EXPECT_EQ(ReadFileBytes(otherA), ReadFileBytes(a));
    // The analysis files are compared only by size.
    EXPECT_EQ(ReadFileBytes(SegFileName(otherB)).size(), ReadFileBytes(SegFileName(b)).size());
    EXPECT_TRUE(fs::exists(dir.File("to/set.TXT")));

    // Saved as again into the same folder, the gels replace only their own files.
    ui.Asked.clear();
    // The files in to/ now belong to the matchset's own gels, so a second save as into that folder
    // asks nothing.
    ASSERT_TRUE(commands.MatchsetSichernUnter(dir.File("to/other.mat")));
    EXPECT_TRUE(ui.Asked.empty());
}

TEST_F(MatchsetCommandsTest, SavesThatCannotKeepEveryFileApartAreRefusedBeforeWriting) {
    // A folder whose path leaves no room in a name slot for the gel saved into it.
    const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
    struct Case {
        std::vector<std::string> Gels;
        std::string MatchFile;
        const char* Key;
    };
    // The first case needs a path too long for a name slot. The second puts two gels with the same
    // file name into one folder. The last three choose a match file name that collides with
    // another file of the same save.
    const Case cases[] = {
        {{deep + "/gel.bmp"}, dir.File(deep + "/set.mat"), "PfadZuLangFürMatchset"},
        {{"one/gel.bmp", "two/gel.bmp"}, dir.File("set.mat"), "BilderGleicheDatei"},
        {{"a.bmp"}, dir.File("a.mat"), "MatchsetDateiBelegt"},
        {{"a.bmp"}, dir.File("a.SEG"), "MatchsetDateiBelegt"},
        {{"a.bmp"}, dir.File("set.TXT"), "MatchsetDateiBelegt"},
    };
    for (const Case& refused : cases) {
        std::vector<std::string> gels;
        for (const std::string& name : refused.Gels) {
            gels.push_back(Gel(name, NumberedSquares(2)));
        }
        NewMatchset(gels);
        const std::string before = ReadFileBytes(refused.MatchFile);
        ui.Asked.clear();
        EXPECT_FALSE(commands.MatchsetSichernUnter(refused.MatchFile)) << refused.Key;
        EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{refused.Key});
        // The file is compared before and after, so a refusal must come before anything is
        // written.
        EXPECT_EQ(ReadFileBytes(refused.MatchFile), before) << refused.Key;
        EXPECT_TRUE(Matchset().FileName.empty());
        EXPECT_EQ(Gel(1).Caption, gels[0]);
        // Closing between cases gives the next NewMatchset an empty workspace.
        Close();
    }
}

TEST_F(MatchsetCommandsTest, AFailedSaveLeavesEveryOldFile) {
    const std::string a = Gel("a.bmp", NumberedSquares(4));
    const std::string b = Gel("b.bmp", NumberedSquares(4));
    NewMatchset({a, b});
    const std::string file = dir.File("set.mat");
    ASSERT_TRUE(commands.MatchsetSichernUnter(file));
    const std::string match = ReadFileBytes(file);
    const std::string table = ReadFileBytes(dir.File("set.TXT"));
    const std::string analysis = ReadFileBytes(SegFileName(a));

    // A folder in the place of the second gel's spot list cannot be replaced.
    AddRow({1, 1});
    // The added row and the erased square give the next save something to write. A folder put in
    // place of gel b's spot list then makes that write fail.
    EraseSquare(Gel(1), NumberedSquares(4)[1]);
    fs::remove(SpotListFileName(b));
    fs::create_directory(SpotListFileName(b));
    ui.Asked.clear();
    EXPECT_FALSE(commands.MatchsetSichern());
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"KannNichtErstelltWerden"});
    // The failed save leaves the match file, the table and gel a's analysis file exactly as they
    // were.
    EXPECT_EQ(ReadFileBytes(file), match);
    EXPECT_EQ(ReadFileBytes(dir.File("set.TXT")), table);
    EXPECT_EQ(ReadFileBytes(SegFileName(a)), analysis);
    // Gel 1 stays modified, so its unsaved change is not lost.
    EXPECT_TRUE(Gel(1).Modified);
    // No file whose name starts with a dot is left in the folder after the failed save.
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }

    // The same for the matchset's own table.
    fs::remove(SpotListFileName(b));
    fs::remove(dir.File("set.TXT"));
    // This time the table's path is blocked, and gel b's spot list must not be written either.
    fs::create_directory(dir.File("set.TXT"));
    EXPECT_FALSE(commands.MatchsetSichern());
    EXPECT_EQ(ReadFileBytes(file), match);
    EXPECT_EQ(ReadFileBytes(SegFileName(a)), analysis);
    EXPECT_FALSE(fs::exists(SpotListFileName(b)));
}

TEST_F(MatchsetCommandsTest, ClosingAsksOnlyAboutChangesAndCancelKeepsTheMatchset) {
    NewMatchset({Gel("a.bmp", NumberedSquares(3))});

    // Cancel answers the save question and keeps the matchset open.
    ui.Script = {Answer::Cancel};
    EXPECT_FALSE(commands.MatchsetSchliessen().Closed);
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"SollMatchsetSichern"});
    EXPECT_EQ(ui.Asked[0].ButtonSet, Buttons::YesNoCancel);
    EXPECT_TRUE(Matchset().IsOpen);

    // Yes on a matchset that has no file yet: the file is asked for; no file, no closing.
    ui.Asked.clear();
    // Yes on a matchset without a file name, before ChooseMatchFile is set: no file is chosen, so
    // nothing is saved and the matchset stays open.
    ui.Script = {Answer::Yes};
    EXPECT_FALSE(commands.MatchsetSchliessen().Closed);
    std::string proposed = "none";
    // ChooseMatchFile receives the proposed name, which is empty for a matchset never saved. The
    // path it returns is the file the matchset is saved to.
    commands.ChooseMatchFile = [&](const std::string& name) {
        proposed = name;
        return dir.File("set.mat");
    };
    ui.Script = {Answer::Yes};
    const MatchsetClosing closing = commands.MatchsetSchliessen();
    ASSERT_TRUE(closing.Closed);
    EXPECT_EQ(proposed, "");
    EXPECT_TRUE(fs::exists(dir.File("set.mat")));
    ASSERT_EQ(closing.Gels.size(), 1u);
    EXPECT_FALSE(closing.Gels[0]->Modified);
    EXPECT_FALSE(Matchset().IsOpen);
    // A closed matchset has no images, and its former gel's match index becomes 0.
    EXPECT_EQ(Matchset().ImageCount, 0);
    EXPECT_EQ(workspace.MatchIndex(*closing.Gels[0]), 0);
    workspace.Close(*closing.Gels[0]);

    // Unchanged: closed without a question. A stale spot table counts as a change; No
    // leaves the gels unchanged so that their windows do not ask again.
    ui.Asked.clear();
    ASSERT_TRUE(commands.MatchsetOeffnen(dir.File("set.mat")));
    const MatchsetClosing quiet = commands.MatchsetSchliessen();
    EXPECT_TRUE(quiet.Closed);
    EXPECT_TRUE(ui.Asked.empty());
    workspace.Close(*quiet.Gels[0]);
    ASSERT_TRUE(commands.MatchsetOeffnen(dir.File("set.mat")));
    // Erasing a square makes the spot table stale, which counts as a change. Answering No leaves
    // the gel's spots valid and the gel unmodified.
    EraseSquare(Gel(1), NumberedSquares(3)[0]);
    ui.Script = {Answer::No};
    const MatchsetClosing unsaved = commands.MatchsetSchliessen();
    EXPECT_TRUE(unsaved.Closed);
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"SollMatchsetSichern"});
    EXPECT_TRUE(unsaved.Gels[0]->SpotsValid);
    EXPECT_FALSE(unsaved.Gels[0]->Modified);
}

TEST_F(MatchsetCommandsTest, TheEleventhGelAndASecondCopyOfOneAreRefused) {
    std::vector<std::string> gels;
    for (int i = 0; i < 10; ++i) {
        std::string name = "g";
        name += std::to_string(i);
        name += ".bmp";
        gels.push_back(Gel(name, NumberedSquares(2)));
    }
    NewMatchset(gels);
    EXPECT_EQ(Matchset().ImageCount, 10);
    const std::string eleventh = Gel("eleventh.bmp", NumberedSquares(2));
    ui.Asked.clear();
    // MayAddImage and BildHinzufuegen each report the limit of ten, which gives two identical
    // error messages.
    EXPECT_FALSE(commands.MayAddImage());
    EXPECT_EQ(commands.BildHinzufuegen(eleventh), nullptr);
    ASSERT_EQ(ui.Asked.size(), 2u);
    EXPECT_EQ(ui.AskedKeys(), (std::vector<std::string>{"ZuvieleBilder", "ZuvieleBilder"}));
    EXPECT_EQ(ui.Asked[0].Title, Message::Text("Matching"));
    EXPECT_EQ(ui.Asked[0].IconKind, Icon::Error);
    EXPECT_EQ(workspace.Gels().size(), 10u);
    Close();

    NewMatchset({gels[0]});
    ui.Asked.clear();
    // ./g0.bmp spells the path of g0.bmp differently and is still recognised as the gel already in
    // the matchset.
    EXPECT_EQ(commands.BildHinzufuegen(dir.File("./g0.bmp")), nullptr);
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"BildSchonImMatchset"});
    EXPECT_EQ(Matchset().ImageCount, 1);
}

TEST_F(MatchsetCommandsTest, ANewMatchsetNeedsAnEmptyWorkspaceAndAReadableImage) {
    const std::string a = Gel("a.bmp", NumberedSquares(2));
    WriteFileBytes(dir.File("broken.bmp"), "not a bitmap");
    // An unreadable image opens neither a matchset nor a gel.
    EXPECT_EQ(commands.NeuesMatchset(dir.File("broken.bmp")), nullptr);
    EXPECT_FALSE(Matchset().IsOpen);
    EXPECT_TRUE(workspace.Gels().empty());

    // With a gel already open in the workspace, NeuesMatchset is refused, and MatchsetOeffnen
    // returns false as well.
    ASSERT_NE(workspace.Open(a, ui, progress), nullptr);
    EXPECT_EQ(commands.NeuesMatchset(a), nullptr);
    EXPECT_FALSE(Matchset().IsOpen);
    EXPECT_FALSE(commands.MatchsetOeffnen(dir.File("set.mat")));
}

}  // namespace
