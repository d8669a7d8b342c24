#pragma once
// The controls a window holds, each placed in window units and named by its
// control name (objectName) with its caption as accessible name.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vandra::ui {

// System colour codes: 67108864 is the button face, 33554432 the window text;
// any other value is an RGB value stored as red + green*256 + blue*65536.
QColor colorFromCode(long code);

struct FontSpec {
    QString face = QStringLiteral("Arial");
    int points = 9;
    int weight = 400;
};
QFont makeFont(const FontSpec& font);

class CommandButton : public QPushButton {
public:
    CommandButton(QWidget* parent, const QString& name, const QString& text);
};

class StaticText : public QLabel {
public:
    StaticText(QWidget* parent, const QString& name, const QString& text);
    void setColors(long textColor, long backColor);
};

class GroupBox : public QGroupBox {
public:
    GroupBox(QWidget* parent, const QString& name, const QString& text);
    void setTextColor(long code);
};

// Entry field.
class SingleLineEdit : public QLineEdit {
public:
    SingleLineEdit(QWidget* parent, const QString& name);
    QString text() const { return QLineEdit::text(); }
};

// Drop-down list: starts with no entry chosen (empty text), not sorted, takes no typed text.
class DropDownListBox : public QComboBox {
public:
    DropDownListBox(QWidget* parent, const QString& name);
    int additem(const QString& item);
    QString text() const { return currentText(); }
};

}  // namespace vandra::ui
