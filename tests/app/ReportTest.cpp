/*
 * Checks the exact text PrintAttempts writes for a fixed list of attempts, as a table and as JSON
 * lines, and the style ChooseReportStyle picks for a temporary file. Both format tests share
 * kAttempts and capture the output through Printed, so a change to the list touches both expected
 * texts.
 */
#include "Report.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Printed(const std::vector<AttemptReport>& attempts, ReportStyle style) {
    std::FILE* f = std::tmpfile();
    PrintAttempts(attempts, style, f);
    // Right after writing, the file position is the length of the text, so it must be read before
    // the rewind.
    std::string text(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    return text;
}

// Fields left out show as 0: level 4 sets neither bulletsLeft nor points. The last entry sets an
// error, which is printed in place of its results.
const std::vector<AttemptReport> kAttempts = {
    {.level = 1,
     .outcome = "cleared",
     .percent = 83,
     .percentNeeded = 74,
     .bulletsLeft = 1,
     .points = 42,
     .seconds = 12.6},
    {.level = 4,
     .outcome = "out of bullets",
     .percent = 71,
     .percentNeeded = 90,
     .retries = 2,
     .seconds = 9.25},
    {.level = 9, .outcome = "error", .error = "level 9 is not in the level table"},
};

// 9.25 lies halfway between 9.2 and 9.3 and is expected as 9.2; the failed attempt still counts
// among the 3 in the total.
TEST(ReportTest, ATableHasAHeadingARowPerAttemptAndTheTotal) {
    EXPECT_EQ(Printed(kAttempts, ReportStyle::Table),
              "Level  Outcome         Cleared  Needed  Bullets  Points  Retries    Time\n"
              "    1  cleared             83%     74%        1      42        0   12.6s\n"
              "    4  out of bullets      71%     90%        0       0        2    9.2s\n"
              "    9  error: level 9 is not in the level table\n"
              "1 of 3 levels cleared\n");
}

TEST(ReportTest, JsonIsOneLinePerAttemptSayingWhatWasNeeded) {
    EXPECT_EQ(
        Printed(kAttempts, ReportStyle::Json),
        "{\"bulletsLeft\":1,\"cleared\":true,\"frames\":0,\"level\":1,\"outcome\":\"cleared\",\"percent\":83,"
        "\"percentNeeded\":74,\"piecesMade\":0,\"points\":42,\"retries\":0,\"seconds\":12.6}\n"
        "{\"bulletsLeft\":0,\"cleared\":false,\"frames\":0,\"level\":4,\"outcome\":\"out of "
        "bullets\",\"percent\":71,"
        "\"percentNeeded\":90,\"piecesMade\":0,\"points\":0,\"retries\":2,\"seconds\":9.25}\n"
        "{\"error\":\"level 9 is not in the level table\",\"level\":9}\n");
}

TEST(ReportTest, PipedOutputGetsJsonUnlessAsked) {
    // A temporary file is no terminal, so JSON is expected whatever the first argument says.
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(ChooseReportStyle(false, f), ReportStyle::Json);
    EXPECT_EQ(ChooseReportStyle(true, f), ReportStyle::Json);
    std::fclose(f);
}

}  // namespace
