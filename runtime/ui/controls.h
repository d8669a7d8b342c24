#pragma once
// The controls a window holds, each placed in window units and named by its
// control name (objectName) with its caption as accessible name.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vandra::ui {

// System colour codes: 67108864 is the button face, 33554432 the window text;
// any other value is an RGB value stored as red + green*256 + blue*65536.
QColor colorFromCode(long code);
inline constexpr long kButtonFace = 67108864;
inline constexpr long kWindowText = 33554432;
inline constexpr long kGrey = 8421504;   // RGB(128, 128, 128)
inline constexpr long kDarkRed = 128;    // RGB(128, 0, 0)
inline constexpr long kTeal = 8421376;   // RGB(0, 128, 128)

struct FontSpec {
    QString face = QStringLiteral("Arial");
    int points = 9;
    int weight = 400;
};
QFont makeFont(const FontSpec& font);

// A button that Enter presses too, when it has the focus (as Space does).
class CommandButton : public QPushButton {
public:
    CommandButton(QWidget* parent, const QString& name, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Static text: never shorter than a line of its face (a caption laid out for
// a face with a smaller line grows downward by the difference). Its
// accessible name is its text, whatever it is changed to, so a screen reader
// reads a result line's result, never its control name.
class StaticText : public QLabel {
public:
    StaticText(QWidget* parent, const QString& name, const QString& text);
    void setText(const QString& text);
    void setColors(long textColor, long backColor);

protected:
    void changeEvent(QEvent* event) override;
};

// Group box: a frame whose top edge runs through the middle of the caption,
// broken where the caption stands, the caption a character's width in from
// the left edge (as the system draws it), so no line crosses the caption
// however tall its face is.
class GroupBox : public QGroupBox {
public:
    GroupBox(QWidget* parent, const QString& name, const QString& text);
    void setTextColor(long code);
    // Where the caption is drawn, its gaps to the frame included.
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Entry field.
class SingleLineEdit : public QLineEdit {
public:
    SingleLineEdit(QWidget* parent, const QString& name);
    QString text() const { return QLineEdit::text(); }
};

// Check box with its caption beside it; starts clear.
class CheckBox : public QCheckBox {
public:
    CheckBox(QWidget* parent, const QString& name, const QString& text);
};

// Drop-down list: starts with no entry chosen (empty text), not sorted, takes no typed text.
// When dropped down the list is as wide as its widest entry (wider than the
// box if need be); a chosen entry wider than the box is shown cut with "…"
// and whole as the box's tooltip.
class DropDownListBox : public QComboBox {
public:
    DropDownListBox(QWidget* parent, const QString& name);
    int additem(const QString& item);
    QString text() const { return currentText(); }
    // The chosen entry as the closed box shows it.
    QString shownText() const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom() const;
    void chosenChanged();
};

}  // namespace vandra::ui
