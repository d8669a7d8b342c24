#pragma once
// The column header of a grid: every label in its section, with a divider
// line between each pair of columns so that the labels read as column heads.
#include <QHeaderView>

namespace vandra::ui::grid {

class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace vandra::ui::grid
