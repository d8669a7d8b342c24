#pragma once
// The windows as the clerk sees them at work, each opened over the fresh
// database sqlca is connected to: the sample code tables and certificate
// files, items with the longest names the code tables hold, the widest dates
// and sums too large for their cells. The fit test and the screenshot program
// both open them.
#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace vandra::test {

class ScriptedDialogs;

struct Scene {
    const char* name;                              // the window's control name
    QWidget* (*open)(ScriptedDialogs& dialogs);    // opens the window with its data
    bool hasGrid = true;                           // a work window with a grid dw_1
};

// win_main, win_zsjs, win_bsjs, win_bcsj_gj, win_bcsj_xql, win_dmb, win_kccx, win_pd, win_bq, win_bqsz,
// in that order.
const std::vector<Scene>& scenes();

// What a scene test holds for each test function: a fresh database and
// scripted dialogs; finish() closes every window the scene opened.
struct SceneFixture {
    std::unique_ptr<ScriptedDialogs> dialogs;
    void start();
    void finish();
    QWidget* open(int scene);
};

// A file under examples/.
QString examplePath(const char* name);

// Runs examples/code_tables.sql on sqlca and commits; empty, or the statement that failed and why.
QString loadExampleCodeTables();

}  // namespace vandra::test
