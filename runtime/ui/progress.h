#pragma once
// A progress dialog that shows only when the work takes longer than about
// half a second, with a cancel button where the work can stop.
#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace vandra::ui {

class Progress {
public:
    // `total` steps in all, or 0 when not known (a busy indicator and a count).
    Progress(QWidget* parent, const QString& label, long long total, bool cancellable = true);
    ~Progress();
    // Reports `done` steps; returns false once the operator has cancelled.
    bool step(long long done);
    bool cancelled() const;

private:
    void showCount(long long done);

    std::unique_ptr<QProgressDialog> dialog_;
    QString label_;
    long long total_;
    int lastPercent_ = -1;
    QElapsedTimer sinceUpdate_;
};

}  // namespace vandra::ui
