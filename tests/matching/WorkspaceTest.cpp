// The workspace without windows: the gels it opens, in their order, and the matchset record
// with each gel's place in it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "matching/Workspace.h"
#include "support/TestSupport.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// Each test gets three 40 x 30 demo gels saved as BMP files in a temporary directory; the
// workspace itself starts empty.
class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
            const std::string path = files.File(name);
            ASSERT_TRUE(SaveBmp(path, MakeDemoGel(40, 30)));
            paths.push_back(path);
        }
    }

    // Comparing these captions with paths checks both which gels are held and their order.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const GelDocument* gel : workspace.Gels()) {
            captions.push_back(gel->Caption);
        }
        return captions;
    }

    TempDir files;
    std::vector<std::string> paths;
    ScriptedUserInterface ui;
    NoProgress progress;
    Workspace workspace;
};

TEST_F(WorkspaceTest, KeepsTheGelsInTheOrderTheyWereOpened) {
    for (const std::string& path : paths) {
        // Opening returns the document captioned with its path; the width of 40 shows the image
        // data was read from the file.
        const GelDocument* gel = workspace.Open(path, ui, progress);
        ASSERT_NE(gel, nullptr);
        EXPECT_EQ(gel->Caption, path);
        EXPECT_EQ(gel->ImageData.Width, 40);
    }
    EXPECT_EQ(Captions(), paths);

    // Closing one keeps the order of the others; a gel opened after it goes last.
    workspace.Close(*workspace.Gels()[1]);
    EXPECT_EQ(Captions(), (std::vector<std::string>{paths[0], paths[2]}));
    // The same path opens again after its close and is appended at the end.
    ASSERT_NE(workspace.Open(paths[1], ui, progress), nullptr);
    EXPECT_EQ(Captions(), (std::vector<std::string>{paths[0], paths[2], paths[1]}));
}

TEST_F(WorkspaceTest, ARefusedImageIsNotAdded) {
    ASSERT_NE(workspace.Open(paths[0], ui, progress), nullptr);
    const std::string broken = files.File("broken.bmp");
    // The content starts with a GIF signature instead of a BMP one. Asked was cleared first, so
    // exactly one message must come from this open, which returns null and adds nothing.
    WriteFileBytes(broken, "GIF89a not a gel");
    ui.Asked.clear();
    EXPECT_EQ(workspace.Open(broken, ui, progress), nullptr);
    ASSERT_EQ(ui.Asked.size(), 1u);
    EXPECT_EQ(ui.AskedKeys().front(), "BildNichtLesbar");
    EXPECT_EQ(Captions(), std::vector<std::string>{paths[0]});
}

TEST_F(WorkspaceTest, ClosingAGelItDoesNotHoldChangesNothing) {
    // Add takes ownership of the document and returns a reference to the held one.
    GelDocument& kept = workspace.Add(std::make_unique<GelDocument>());
    const GelDocument elsewhere;
    // elsewhere was never added, so closing it must leave kept in place.
    workspace.Close(elsewhere);
    ASSERT_EQ(workspace.Gels().size(), 1u);
    EXPECT_EQ(workspace.Gels()[0], &kept);
    EXPECT_TRUE(workspace.Contains(kept));
    EXPECT_FALSE(workspace.Contains(elsewhere));
    workspace.Close(kept);
    EXPECT_TRUE(workspace.Gels().empty());
}

// A gel's place in the matchset counts from 1 in opening order, and only while a matchset
// is open.
TEST_F(WorkspaceTest, MatchIndexIsThePlaceInTheOpenMatchset) {
    GelDocument& first = workspace.Add(std::make_unique<GelDocument>());
    GelDocument& second = workspace.Add(std::make_unique<GelDocument>());
    const GelDocument outside;
    // A new workspace's matchset is closed, so every gel has index 0.
    EXPECT_FALSE(workspace.Matchset.IsOpen);
    EXPECT_EQ(workspace.MatchIndex(first), 0);
    EXPECT_EQ(workspace.MatchIndex(second), 0);

    workspace.Matchset.IsOpen = true;
    EXPECT_EQ(workspace.MatchIndex(first), 1);
    EXPECT_EQ(workspace.MatchIndex(second), 2);
    // A gel the workspace does not hold has index 0 even while the matchset is open.
    EXPECT_EQ(workspace.MatchIndex(outside), 0);

    workspace.Close(first);
    // After the first gel closes, the second moves up to 1: the index follows the current order,
    // not the original opening position.
    EXPECT_EQ(workspace.MatchIndex(second), 1);
}

}  // namespace
