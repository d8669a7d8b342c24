/*
 * Provides the dialog service: a real implementation built on QMessageBox and Qt's non-native
 * QFileDialog, used until setDialogs installs a replacement, and notice helpers that go through
 * whichever service is current. Both file dialogs show icons by name only, list files through
 * FileColumns and open large enough for the size, type and date columns to show whole. fileSave
 * and choice are defined on Dialogs itself, so a replacement overrides only what it needs. Every
 * notice and question carries the title from noticeTitle.
 */
#include "runtime/ui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include "runtime/ui/filecolumns.h"
#include "runtime/ui/units.h"

#include "runtime/ui/file_icons.h"

namespace vandra::ui {

// Worked case: "Text,*.txt" splits into "Text" and "*.txt" and gives "Text (*.txt)". With no comma
// the whole string is the description and the pattern is "*", so "Text" gives "Text (*)".
QString nameFilter(const QString& filter) {
    const int comma = filter.indexOf(',');
    const QString description = comma < 0 ? filter : filter.left(comma);
    const QString pattern = comma < 0 ? QStringLiteral("*") : filter.mid(comma + 1);
    const QString shown = QStringLiteral("(") + pattern + QStringLiteral(")");
    // A description that names its pattern already is shown as it stands.
    return description.endsWith(shown) ? description : description + QLatin1Char(' ') + shown;
}

namespace {

// Size, type and date columns as wide as their texts, the name taking the rest.
void showWholeColumns(QFileDialog& dialog) {
    // At least 3300 by 1900 window units, or the size hint where that is larger.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(unitsToPixelsX(3300), unitsToPixelsY(1900))));
    // The details view is looked up by the object name "treeView". If it is not found, the columns
    // keep Qt's own sizing.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

class RealDialogs final : public Dialogs {
public:
    void messageBox(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.exec();
    }

    void messageBox(QWidget* parent, const QString& title, const QString& text, const QString& details) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.setDetailedText(details);
        // Only the button with ActionRole is relabelled. That is the one setDetailedText adds to
        // open the details.
        for (QAbstractButton* b : box.buttons())
            if (box.buttonRole(b) == QMessageBox::ActionRole) b->setText(QStringLiteral("详细信息…"));
        box.exec();
    }

    bool question(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
        // With 否 as default, pressing Enter answers no.
        box.setDefaultButton(QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否"));
        return box.exec() == QMessageBox::Yes;
    }

    bool fileOpen(QWidget* parent, const QString& title, QString& pathName, QString& fileName,
                  const QString& extension, const QString& filter, const QString& folder) override {
        // Qt's own dialog with icons by name: neither may open the files it lists,
        // which may be the database's (see file_icons.h).
        NameOnlyFileIcons icons;
        QFileDialog dialog(parent, title, folder, nameFilter(filter));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setIconProvider(&icons);
        dialog.setProxyModel(new FileColumns(&dialog));
        dialog.setFileMode(QFileDialog::ExistingFile);
        showWholeColumns(dialog);
        dialog.setDefaultSuffix(extension);
        // On cancel, pathName and fileName are left as they were.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        pathName = dialog.selectedFiles().first();
        const QFileInfo info(pathName);
        fileName = info.fileName();
        // This changes the process's current directory, so later relative paths resolve from the
        // chosen folder.
        QDir::setCurrent(info.absolutePath());  // the chosen file's folder becomes current
        return true;
    }
};

// The extension of a filter such as "CSV 文件 (*.csv)": "csv".
QString extensionOf(const QString& filter) {
    // Worked case: in "CSV 文件 (*.csv)" the text between "*." and the next ')' is "csv". A filter
    // without "*." or a closing ')' gives an empty extension.
    const int star = filter.indexOf(QStringLiteral("*."));
    const int end = filter.indexOf(QLatin1Char(')'), star);
    return star < 0 || end < 0 ? QString() : filter.mid(star + 2, end - star - 2);
}

// A function-local static holding the replacement service, where nullptr means the real dialogs
// are used.
Dialogs*& current() {
    static Dialogs* service = nullptr;
    return service;
}

}  // namespace

bool Dialogs::fileSave(QWidget* parent, const QString& title, QString& pathName, const QString& suggestedPath,
                       const QStringList& filters) {
    NameOnlyFileIcons icons;
    const QFileInfo suggested(suggestedPath);
    // The dialog opens in the suggested path's folder, and selectFile below fills in its bare
    // name.
    QFileDialog dialog(parent, title, suggested.absolutePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setProxyModel(new FileColumns(&dialog));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存在："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("保存类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    showWholeColumns(dialog);
    // The suggested name's extension picks the filter; a name typed without
    // one gets the chosen filter's.
    for (const QString& f : filters)
        if (extensionOf(f).compare(suggested.suffix(), Qt::CaseInsensitive) == 0) dialog.selectNameFilter(f);
    // After the loop the selected filter is the last one whose extension matches the suggested
    // suffix, case-insensitively. For "report.xlsx" that is "Excel 工作簿 (*.xlsx)", so a typed name
    // without an extension gets "xlsx".
    dialog.setDefaultSuffix(extensionOf(dialog.selectedNameFilter()));
    // Switching filters in the dialog moves the default suffix with it, so the extension always
    // follows the visible filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& f) { dialog.setDefaultSuffix(extensionOf(f)); });
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    pathName = dialog.selectedFiles().first();
    return true;
}

Dialogs::Choice Dialogs::choice(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    // Esc maps to Cancel. Any result other than Yes or No, closing the box included, also falls to
    // Choice::Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    switch (box.exec()) {
        case QMessageBox::Yes: return Choice::Yes;
        case QMessageBox::No: return Choice::No;
        default: return Choice::Cancel;
    }
}

Dialogs& dialogs() {
    static RealDialogs real;
    // A replacement wins whenever one is set. Otherwise the real service is used, built on the
    // first call and kept for the program's life.
    return current() ? *current() : real;
}

// Only the pointer is stored and never deleted, so the caller keeps the service alive until it
// calls setDialogs(nullptr).
void setDialogs(Dialogs* service) { current() = service; }

void Dialogs::messageBox(QWidget* parent, const QString& title, const QString& text, const QString& details) {
    (void)details;
    messageBox(parent, title, text);
}

QString noticeTitle() { return QStringLiteral("提示："); }

void notice(QWidget* parent, const QString& text, const QString& details) {
    // With no details, the three-argument overload is called, so a replacement sees a plain
    // message.
    if (details.isEmpty()) return dialogs().messageBox(parent, noticeTitle(), text);
    dialogs().messageBox(parent, noticeTitle(), text, details);
}

bool ask(QWidget* parent, const QString& text) { return dialogs().question(parent, noticeTitle(), text); }

Dialogs::Choice askOrCancel(QWidget* parent, const QString& text) {
    return dialogs().choice(parent, noticeTitle(), text);
}

bool mayDropUnsaved(QWidget* parent, long unsavedRows) {
    // Zero or a negative count passes without a question. Otherwise 是 allows the unsaved rows to
    // be dropped.
    if (unsavedRows <= 0) return true;
    return ask(parent, QStringLiteral("有") + QString::number(unsavedRows) +
                           QStringLiteral("行修改尚未存盘，放弃这些修改吗？"));
}

}  // namespace vandra::ui
