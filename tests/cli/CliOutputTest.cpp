// Whole outputs of gelmira-cli compared with files checked once by eye: the spot lists of
// generated gels quantified with two parameter sets. Any change of a number shows here.
//
// After a deliberate change of the results, GELMIRA_UPDATE_EXPECTED=1 writes the new
// files into tests/cli/expected; look at the differences before committing them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

struct OutputCase {
    const char* Name;  // of the expected spot list in tests/cli/expected
    DemoGelOptions Gel;
    std::vector<std::string> Options;
};

const OutputCase OutputCases[] = {
    {"even_12_12", {321, 256, 60, false, 7u}, {}},
    {"even_5_30", {321, 256, 60, false, 7u}, {"--separation", "5", "--area", "30"}},
    {"streaks_12_12", {600, 500, 150, true, 11u}, {"--streak"}},
    {"streaks_40_4", {600, 500, 150, true, 11u}, {"--streak", "--separation", "40", "--area", "4"}},
};

int RunCli(const std::vector<std::string>& arguments) {
    std::string command = GELMIRA_CLI;
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CliOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CliOutput, SpotListIsTheExpectedOne) {
    const OutputCase& c = GetParam();
    TempDir dir;
    const std::string image = dir.File("gel.bmp");
    ASSERT_TRUE(SaveBmp(image, MakeDemoGel(c.Gel).Image));
    std::vector<std::string> arguments{"quantify"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    arguments.push_back(image);
    ASSERT_EQ(RunCli(arguments), 0);

    const std::string list = ReadFileBytes(dir.File("gel.TXT"));
    const std::string expectedPath = std::string(GELMIRA_CLI_EXPECTED) + "/" + c.Name + ".TXT";
    if (std::getenv("GELMIRA_UPDATE_EXPECTED") != nullptr) {
        WriteFileBytes(expectedPath, list);
    }
    const std::string expected = ReadFileBytes(expectedPath);
    ASSERT_FALSE(expected.empty()) << expectedPath;
    // The first differing line makes a readable failure; the whole text must agree.
    std::size_t line = 1, at = 0;
    for (; at < list.size() && at < expected.size() && list[at] == expected[at]; ++at) {
        line += list[at] == '\n';
    }
    EXPECT_TRUE(list == expected) << c.Name << ": first difference in line " << line;
}

INSTANTIATE_TEST_SUITE_P(GeneratedGels, CliOutput, ::testing::ValuesIn(OutputCases),
                         [](const ::testing::TestParamInfo<OutputCase>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace gelmira
