// The file writers of the export without a window: CSV fields as a
// spreadsheet must read them (quoting, no formulas, numbers left alone), an
// export stopped half-way leaves nothing behind, neither under the chosen
// name nor as a temporary, and the temporary of an export killed half-way is
// removed by the next export to its folder, while a running export's stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "runtime/engine/dataview.h"
#include "runtime/export/export_file.h"
#include "runtime/export/temp_target.h"
#include "model/definitions.h"

using namespace vandra;
namespace fs = std::filesystem;

TEST(ExportFile, CsvFieldsAreQuotedAndNeverFormulas) {
    const struct {
        const char *text, *field;
    } cases[] = {
        {"玉坠", "玉坠"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"=1+2", "'=1+2"},
        {"+86 123", "'+86 123"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"=a,b", "\"'=a,b\""},
        {"-12.5", "-12.5"},  // a number in a text column stays a number
        {"+7", "+7"},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(exporting::csvTextField(c.text), c.field) << c.text;
}

TEST(ExportFile, StoppedExportLeavesNoFile) {
    model::registerDefinitions();
    engine::DataStore rows("datawin_jk_gj");
    for (long r = 1; r <= 2500; ++r) rows.setitem(rows.insertrow(), "zsh", Value("Z" + std::to_string(r)));
    const fs::path folder = fs::temp_directory_path() / ("vandra-export-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const auto format : {exporting::Format::Xlsx, exporting::Format::Csv}) {
        const fs::path target = folder / (format == exporting::Format::Csv ? "out.csv" : "out.xlsx");
        long told = 0;
        const auto outcome = exporting::exportView(rows, target.string(), format, "Sheet1", [&](long done, long total) {
            told = done;
            EXPECT_EQ(total, 2500);
            return done < 2000;
        });
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_EQ(told, 2000);
        EXPECT_TRUE(fs::is_empty(folder)) << target;
        // Not stopped: written whole.
        EXPECT_TRUE(exporting::exportView(rows, target.string(), format).ok);
        EXPECT_TRUE(fs::exists(target));
        fs::remove(target);
    }
    fs::remove_all(folder);
}

namespace {

std::set<std::string> hiddenFiles(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string()[0] == '.') names.insert(entry.path().filename().string());
    return names;
}

// An export in a child process that stops at its 1,000th row and there
// either is killed or waits for a byte on `resume` and then goes on; the
// child tells `told` once it has stopped.
pid_t exportInChild(const engine::DataView& rows, const fs::path& target, bool killed, int told, int resume) {
    const pid_t child = fork();
    if (child != 0) return child;
    exporting::exportView(rows, target.string(), exporting::formatOf(target.string()), "Sheet1", [&](long done, long) {
        if (done != 1000) return true;
        const char stopped = 's';
        if (write(told, &stopped, 1) != 1) _exit(3);
        if (killed) raise(SIGKILL);
        char go = 0;
        return read(resume, &go, 1) == 1;
    });
    _exit(0);
}

}  // namespace

TEST(ExportFile, KilledExportsTemporariesGoWithTheNextExport) {
    model::registerDefinitions();
    engine::DataStore rows("datawin_jk_gj");
    for (long r = 1; r <= 2500; ++r) rows.setitem(rows.insertrow(), "zsh", Value("Z" + std::to_string(r)));
    const fs::path folder = fs::temp_directory_path() / ("vandra-stale-" + std::to_string(getpid()));
    fs::create_directories(folder);
    int told[2], resume[2];
    ASSERT_EQ(pipe(told), 0);
    ASSERT_EQ(pipe(resume), 0);
    char stopped = 0;

    // An export still running, stopped at its 1,000th row, and an export killed half-way.
    const pid_t running = exportInChild(rows, folder / "running.xlsx", false, told[1], resume[0]);
    ASSERT_EQ(read(told[0], &stopped, 1), 1);
    auto killedExport = [&](const char* name) {
        const pid_t child = exportInChild(rows, folder / name, true, told[1], resume[0]);
        ASSERT_EQ(read(told[0], &stopped, 1), 1);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    };
    killedExport("killed.xlsx");
    ASSERT_EQ(hiddenFiles(folder).size(), 2u);
    // The next export, killed too, removes the first one's temporary and leaves its own.
    killedExport("killed.csv");
    std::set<std::string> left = hiddenFiles(folder);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left.begin()->rfind(".killed.csv.", 0), 0u) << *left.begin();
    // Files that are not ours: another name, the usual rights (not made by mkstemp).
    for (const char* name : {".notes.txt.AbC123", ".shared.xlsx.XyZ789"}) {
        std::ofstream(folder / name) << "keep";
        fs::permissions(folder / name, name[1] == 'n' ? fs::perms::owner_read | fs::perms::owner_write
                                                      : fs::perms::owner_read | fs::perms::owner_write |
                                                            fs::perms::group_read | fs::perms::others_read);
    }

    // The next export to the folder removes the killed export's temporary only.
    ASSERT_TRUE(exporting::exportView(rows, (folder / "next.xlsx").string(), exporting::Format::Xlsx).ok);
    left = hiddenFiles(folder);
    EXPECT_EQ(left.size(), 3u);
    EXPECT_EQ(left.count(".notes.txt.AbC123") + left.count(".shared.xlsx.XyZ789"), 2u);
    std::string runningTemp;
    for (const auto& name : left)
        if (name.rfind(".running.xlsx.", 0) == 0) runningTemp = name;
    EXPECT_FALSE(runningTemp.empty()) << "the running export's temporary was removed";

    // The running export finishes whole.
    ASSERT_EQ(write(resume[1], "g", 1), 1);
    int status = 0;
    waitpid(running, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(folder / "running.xlsx"));
    EXPECT_GT(fs::file_size(folder / "running.xlsx"), 0u);
    EXPECT_EQ(hiddenFiles(folder).size(), 2u);
    for (int fd : {told[0], told[1], resume[0], resume[1]}) close(fd);
    fs::remove_all(folder);
}
