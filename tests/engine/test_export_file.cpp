// The file writers of the export without a window: CSV fields as a
// spreadsheet must read them (quoting, no formulas, numbers left alone), and
// an export stopped half-way leaves nothing behind, neither under the chosen
// name nor as a temporary.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/engine/dataview.h"
#include "runtime/export/export_file.h"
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
