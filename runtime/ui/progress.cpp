#include "runtime/ui/progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace vandra::ui {

Progress::Progress(QWidget* parent, const QString& label, long long total, bool cancellable)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, total > 0 ? 100 : 0, parent)),
      label_(label),
      total_(total) {
    dialog_->setWindowTitle(QStringLiteral("请稍候"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    if (!cancellable) dialog_->setCancelButton(nullptr);
    dialog_->setValue(0);
    sinceUpdate_.start();
}

Progress::~Progress() = default;

bool Progress::step(long long done) {
    if (total_ <= 0) {
        showCount(done);
    } else {
        // Update the dialog once per percent, so a long loop stays cheap.
        const int percent = int(done * 100 / total_);
        if (percent != lastPercent_) {
            lastPercent_ = percent;
            dialog_->setValue(std::min(percent, 99));
        }
        // The windows stay drawn (and presses elsewhere are answered) before
        // the dialog shows; the dialog itself handles events once shown.
        if (!dialog_->isVisible() && sinceUpdate_.elapsed() >= 100) {
            sinceUpdate_.restart();
            QCoreApplication::processEvents();
        }
    }
    return !dialog_->wasCanceled();
}

// Work of unknown length: a busy indicator with the count so far, a few times a second.
void Progress::showCount(long long done) {
    if (sinceUpdate_.elapsed() < 200) return;
    sinceUpdate_.restart();
    dialog_->setLabelText(label_ + QStringLiteral("（") + QString::number(done) + QStringLiteral("行）"));
    if (!dialog_->isVisible()) dialog_->show();
    QCoreApplication::processEvents();
}

bool Progress::cancelled() const { return dialog_->wasCanceled(); }

}  // namespace vandra::ui
