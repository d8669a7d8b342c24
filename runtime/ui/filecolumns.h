#pragma once
// The columns of the file-open dialog in the program's language: sizes and
// modification dates written by the default locale (Simplified Chinese), not
// by the environment's. Everything comes from the file system's own records
// (size and time of each entry); no file is opened or read. Sorting is left
// to the file list itself, which orders sizes and dates as numbers.
#include <QSortFilterProxyModel>

namespace vandra::ui {

class FileColumns : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
};

}  // namespace vandra::ui
