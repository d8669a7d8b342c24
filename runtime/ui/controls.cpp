#include "ui/controls.h"

#include <QApplication>
#include <QPalette>

namespace vandra::ui {

QColor colorFromCode(long code) {
    if (code == 67108864) return QApplication::palette().color(QPalette::Button);
    if (code == 33554432) return QApplication::palette().color(QPalette::WindowText);
    return QColor(int(code & 0xFF), int((code >> 8) & 0xFF), int((code >> 16) & 0xFF));
}

QFont makeFont(const FontSpec& font) {
    QFont f(font.face);
    f.setPointSize(font.points);
    f.setWeight(QFont::Weight(font.weight));
    return f;
}

namespace {
void name(QWidget* w, const QString& objectName, const QString& caption) {
    w->setObjectName(objectName);
    w->setAccessibleName(caption.isEmpty() ? objectName : caption);
}
}  // namespace

CommandButton::CommandButton(QWidget* parent, const QString& n, const QString& text) : QPushButton(text, parent) {
    name(this, n, text);
    setAutoDefault(false);
}

StaticText::StaticText(QWidget* parent, const QString& n, const QString& text) : QLabel(text, parent) {
    name(this, n, text);
    setFocusPolicy(Qt::NoFocus);
}

void StaticText::setColors(long textColor, long backColor) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colorFromCode(textColor));
    p.setColor(QPalette::Window, colorFromCode(backColor));
    setPalette(p);
    setAutoFillBackground(true);
}

GroupBox::GroupBox(QWidget* parent, const QString& n, const QString& text) : QGroupBox(text, parent) {
    name(this, n, text);
}

void GroupBox::setTextColor(long code) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colorFromCode(code));
    setPalette(p);
}

SingleLineEdit::SingleLineEdit(QWidget* parent, const QString& n) : QLineEdit(parent) { name(this, n, n); }

DropDownListBox::DropDownListBox(QWidget* parent, const QString& n) : QComboBox(parent) {
    name(this, n, n);
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    setCurrentIndex(-1);
}

int DropDownListBox::additem(const QString& item) {
    const bool wasEmpty = currentIndex() < 0;
    addItem(item);
    if (wasEmpty) setCurrentIndex(-1);  // adding an entry chooses nothing
    return count();
}

}  // namespace vandra::ui
