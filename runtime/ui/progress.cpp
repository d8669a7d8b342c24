#include "ui/progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

namespace vandra::ui {

Progress::Progress(QWidget* parent, const QString& label, long long total)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, 100, parent)), total_(total) {
    dialog_->setWindowTitle(QStringLiteral("请稍候"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setValue(0);
}

Progress::~Progress() = default;

bool Progress::step(long long done) {
    // Update the dialog once per percent, so a long loop stays cheap.
    const int percent = total_ > 0 ? int(done * 100 / total_) : 100;
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        dialog_->setValue(std::min(percent, 99));
    }
    return !dialog_->wasCanceled();
}

bool Progress::cancelled() const { return dialog_->wasCanceled(); }

}  // namespace vandra::ui
