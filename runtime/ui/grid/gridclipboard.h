#pragma once
// Copy and paste between a grid and a spreadsheet. A copy gives the selected
// cells as tab-separated text, one line per row in the order shown. A paste
// takes one column of values into the selected rows of the current column
// (or downward from the current cell), checks every value as typing would
// and stores all of them or none: a refused value is named with its row and
// nothing changes. The paste can be undone once, as long as nothing else has
// changed the rows since (PasteUndo).
#include <QModelIndexList>
#include <QString>
#include <memory>
#include <vector>

#include "runtime/engine/dataview.h"

namespace vandra::ui::grid {

class GridModel;

// The cells of `selected` (or the current cell when nothing is selected) as
// tab-separated lines; cells left out of a ragged selection are empty.
QString copiedText(const GridModel& model, const QModelIndexList& selected, const QModelIndex& current);

// The values of a copied column, one per line; a final line end is not an
// extra empty value.
QStringList pastedLines(const QString& text);

struct PasteOutcome {
    bool stored = false;
    QString problem;                                   // why nothing was stored, for the operator
    std::shared_ptr<engine::DataView::Snapshot> before;  // the rows before the paste
    std::vector<long> changed;                         // data rows whose cell the paste changed
    int column = -1;                                   // result column pasted into
};

// Pastes `text` into model column `column`: into `rows` (model rows, in the
// order shown) when more than one is selected, else downward from `current`.
PasteOutcome pasteColumn(GridModel& model, const QString& text, int column, std::vector<int> rows, int current);

// The undo of the last paste: held until the rows change by other means
// (typing, a column operation, a fetch, a save), then dropped.
class PasteUndo : public engine::DataViewListener {
public:
    explicit PasteUndo(engine::DataView& view);
    ~PasteUndo() override;

    void remember(PasteOutcome&& pasted);
    // False when the paste was saved since (its cells no longer modified).
    bool available() const;
    // Puts the rows back as before the paste; false when nothing to undo.
    bool undo();
    void forget() { before_.reset(); }

private:
    void rowsReset() override { dropUnlessOwn(); }
    void rowsAppended(long, long) override { dropUnlessOwn(); }
    void cellsChanged(long, long, int) override { dropUnlessOwn(); }
    void dropUnlessOwn() {
        if (!restoring_) forget();
    }

    engine::DataView& view_;
    std::shared_ptr<engine::DataView::Snapshot> before_;
    std::vector<long> changed_;
    int column_ = -1;
    bool restoring_ = false;
};

}  // namespace vandra::ui::grid
