/*
 * Searches the grid's shown cell texts and drives the find bar. findCell numbers cells row by row,
 * steps from the current cell one cell at a time in either direction, wraps around at the ends and
 * skips check-box columns. FindBar reads the typed text, calls findCell from the view's current
 * index, makes the match current and scrolls to it, and writes wrap and no-match messages into its
 * status label.
 */
#include "runtime/ui/grid/findbar.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "runtime/ui/grid/gridmodel.h"

namespace vandra::ui::grid {

Found findCell(const GridModel& model, const QString& text, const QModelIndex& from, bool forward) {
    const long columns = model.columnCount();
    const long cells = long(model.rowCount()) * columns;
    if (text.isEmpty() || cells == 0) return {};
    // Cells numbered row by row; the search starts beside `from`.
    long at = from.isValid() ? long(from.row()) * columns + from.column() : (forward ? -1 : cells);
    bool wrapped = false;
    // There are at most as many steps as cells, so each cell is tried once and the start cell
    // comes last.
    for (long step = 0; step < cells; ++step) {
        at += forward ? 1 : -1;
        if (at >= cells || at < 0) {
            at = forward ? 0 : cells - 1;
            // A search that starts with no current cell never reports a wrap, since starting at
            // either end is not one.
            wrapped = from.isValid();
        }
        const int row = int(at / columns), column = int(at % columns);
        if (model.displayColumn(column).style == engine::EditStyle::CheckBox) continue;
        if (model.shownTextAt(model.dataRow(row), column).contains(text, Qt::CaseInsensitive))
            return {model.index(row, column), wrapped};
    }
    return {};
}

FindBar::FindBar(GridModel& model, QAbstractItemView& rows, QWidget* parent)
    : QWidget(parent), model_(model), rows_(rows), text_(new QLineEdit(this)), status_(new QLabel(this)) {
    setObjectName(QStringLiteral("find_bar"));
    text_->setObjectName(QStringLiteral("find_text"));
    status_->setObjectName(QStringLiteral("find_status"));
    auto* next = new QPushButton(QStringLiteral("下一个"), this);
    auto* previous = new QPushButton(QStringLiteral("上一个"), this);
    auto* shut = new QPushButton(QStringLiteral("关闭"), this);
    next->setObjectName(QStringLiteral("find_next"));
    previous->setObjectName(QStringLiteral("find_previous"));
    shut->setObjectName(QStringLiteral("find_close"));
    // No button acts as the default, so Enter is left to the event filter.
    for (QPushButton* b : {next, previous, shut}) b->setAutoDefault(false);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(4, 2, 4, 2);
    line->addWidget(new QLabel(QStringLiteral("查找："), this));
    line->addWidget(text_, 1);
    line->addWidget(next);
    line->addWidget(previous);
    line->addWidget(status_, 1);
    line->addWidget(shut);
    connect(next, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(previous, &QPushButton::clicked, this, [this] { findNext(false); });
    connect(shut, &QPushButton::clicked, this, &FindBar::close);
    connect(text_, &QLineEdit::textEdited, status_, &QLabel::clear);
    text_->installEventFilter(this);
    hide();
}

void FindBar::open() {
    show();
    text_->setFocus();
    text_->selectAll();
}

QString FindBar::status() const { return status_->text(); }

void FindBar::findNext(bool forward) {
    const QString wanted = text_->text().trimmed();
    // The text is trimmed before the search, so spaces alone count as empty.
    if (wanted.isEmpty()) return status_->setText(QStringLiteral("请输入要查找的内容。"));
    const Found found = findCell(model_, wanted, rows_.currentIndex(), forward);
    if (!found.cell.isValid())
        return status_->setText(QStringLiteral("找不到“%1”。").arg(wanted.left(20)));
    rows_.selectionModel()->setCurrentIndex(found.cell, QItemSelectionModel::ClearAndSelect);
    rows_.scrollTo(found.cell);
    status_->setText(!found.wrapped ? QString()
                     : forward      ? QStringLiteral("已查到末尾，从头继续。")
                                    : QStringLiteral("已查到开头，从末尾继续。"));
}

void FindBar::close() {
    hide();
    rows_.setFocus();
}

// Enter finds the next match (Shift+Enter the previous), Esc closes the bar;
// the window's own keys do not take them from the text.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride is accepted for Enter and Esc so window shortcuts on those keys do not
    // fire; only the KeyPress then acts, so one press never acts twice.
    if (watched == text_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter || key->key() == Qt::Key_Escape) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                if (enter) findNext(!(key->modifiers() & Qt::ShiftModifier));
                else close();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vandra::ui::grid
