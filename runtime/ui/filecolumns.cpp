/*
 * Rewrites two columns of a QFileSystemModel for display, the file size and the modification date,
 * through the default QLocale, and hands sorting back to the source model; every other column and
 * role passes through the proxy untouched.
 */
#include "runtime/ui/filecolumns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace vandra::ui {
namespace {

// The columns of a file list: name, size, type, date modified.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

}  // namespace

QVariant FileColumns::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    const int column = index.column();
    if (role != Qt::DisplayRole || !files || (column != kSizeColumn && column != kDateColumn))
        return QSortFilterProxyModel::data(index, role);
    const QModelIndex entry = mapToSource(index);
    // Folders keep the source model's own text in both the size and the date column.
    if (files->isDir(entry)) return QSortFilterProxyModel::data(index, role);
    const QLocale locale;
    if (column == kSizeColumn) return locale.formattedDataSize(files->size(entry), 1, QLocale::DataSizeTraditionalFormat);
    return locale.toString(files->lastModified(entry), QLocale::ShortFormat);
}

void FileColumns::sort(int column, Qt::SortOrder order) { sourceModel()->sort(column, order); }

}  // namespace vandra::ui
