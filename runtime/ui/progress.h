#pragma once
// A progress dialog with a cancel button that shows only when the work takes
// longer than about half a second.
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace vandra::ui {

class Progress {
public:
    Progress(QWidget* parent, const QString& label, long long total);
    ~Progress();
    // Reports `done` steps; returns false once the operator has cancelled.
    bool step(long long done);
    bool cancelled() const;

private:
    std::unique_ptr<QProgressDialog> dialog_;
    long long total_;
    int lastPercent_ = -1;
};

}  // namespace vandra::ui
