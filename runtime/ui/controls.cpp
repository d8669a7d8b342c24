/*
 * Widgets a window builds its form from, each a Qt control given an object name, an accessible
 * name and small behaviour changes. colorFromCode and makeFont turn stored color codes and font
 * specs into Qt values. CommandButton clicks on Enter instead of acting as a default button.
 * StaticText and GroupBox draw with given colors, and GroupBox paints its own etched frame around
 * its title. DropDownListBox shortens its shown text to fit, giving the full text as a tooltip,
 * and widens its popup so that entries are not cut.
 */
#include "runtime/ui/controls.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStylePainter>

namespace vandra::ui {

QColor colorFromCode(long code) {
    // Two special codes take the application's palette colors; every other code is read as bytes.
    if (code == 67108864) return QApplication::palette().color(QPalette::Button);
    if (code == 33554432) return QApplication::palette().color(QPalette::WindowText);
    // Lowest byte red, then green, then blue: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0,
    // 255); the top byte is ignored.
    return QColor(int(code & 0xFF), int((code >> 8) & 0xFF), int((code >> 16) & 0xFF));
}

QFont makeFont(const FontSpec& font) {
    QFont f(font.face);
    f.setPointSize(font.points);
    // The stored weight is passed on unchanged, so it must be on Qt's weight scale.
    f.setWeight(QFont::Weight(font.weight));
    return f;
}

namespace {
void name(QWidget* w, const QString& objectName, const QString& caption) {
    w->setObjectName(objectName);
    // With no caption, assistive tools get the object name instead.
    w->setAccessibleName(caption.isEmpty() ? objectName : caption);
}
}  // namespace

CommandButton::CommandButton(QWidget* parent, const QString& n, const QString& text) : QPushButton(text, parent) {
    name(this, n, text);
    // Not auto-default, so Enter in a sibling field does not press this button.
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return or Enter, alone or from the keypad, clicks the button; with any other modifier, or
    // for any other key, the base handling applies.
    if (!enter || event->modifiers() & ~Qt::KeypadModifier) return QPushButton::keyPressEvent(event);
    event->accept();
    click();
}

CheckBox::CheckBox(QWidget* parent, const QString& n, const QString& text) : QCheckBox(text, parent) {
    name(this, n, text);
}

StaticText::StaticText(QWidget* parent, const QString& n, const QString& text) : QLabel(text, parent) {
    setObjectName(n);
    // The accessible name is the label's text, and setText below keeps it in step.
    setAccessibleName(text);
    setFocusPolicy(Qt::NoFocus);
}

void StaticText::setText(const QString& text) {
    QLabel::setText(text);
    setAccessibleName(text);
}

void StaticText::setColors(long textColor, long backColor) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colorFromCode(textColor));
    p.setColor(QPalette::Window, colorFromCode(backColor));
    setPalette(p);
    // Without auto-fill the Window color is not painted, so the back color would not show.
    setAutoFillBackground(true);
}

void StaticText::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    const int line = fontMetrics().height();
    // Grows the label to at least one line of the new font; it never shrinks it or changes its
    // width.
    if (height() < line) resize(width(), line);
}

GroupBox::GroupBox(QWidget* parent, const QString& n, const QString& text) : QGroupBox(text, parent) {
    name(this, n, text);
}

void GroupBox::setTextColor(long code) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colorFromCode(code));
    setPalette(p);
}

QRect GroupBox::titleRect() const {
    if (title().isEmpty()) return {};
    const QFontMetrics fm(font());
    // Padding on each side of the title: half a space plus one pixel, e.g. a space 4 pixels wide
    // gives 3.
    const int gap = fm.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
    // Starts one average character in from the left, at the top, one line high.
    return {fm.averageCharWidth(), 0, fm.horizontalAdvance(title()) + 2 * gap, fm.height()};
}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect title = titleRect();
    // Etched frame: a shadow line with a light line inside it.
    const int top = title.isEmpty() ? 0 : title.center().y();
    const QRect frame = rect().adjusted(0, top, -1, -1);
    const auto edges = [&](const QRect& r, const QColor& color) {
        painter.setPen(color);
        if (title.isEmpty()) {
            painter.drawLine(r.topLeft(), r.topRight());
        } else {
            // The top edge is broken around the title so the text does not sit on a line.
            painter.drawLine(r.left(), r.top(), title.left() - 1, r.top());
            painter.drawLine(title.right() + 1, r.top(), r.right(), r.top());
        }
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    // The light lines are drawn first, one pixel inside; the shadow lines drawn after them win
    // wherever the two overlap.
    edges(frame.adjusted(1, 1, 0, 0), palette().color(QPalette::Light));
    edges(frame.adjusted(0, 0, -1, -1), palette().color(QPalette::Mid));
    if (title.isEmpty()) return;
    // A disabled box draws its title in the palette's disabled text color.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(title, Qt::AlignCenter | Qt::TextSingleLine, this->title());
}

SingleLineEdit::SingleLineEdit(QWidget* parent, const QString& n) : QLineEdit(parent) { name(this, n, n); }

DropDownListBox::DropDownListBox(QWidget* parent, const QString& n) : QComboBox(parent) {
    name(this, n, n);
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // Starts with nothing chosen.
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { chosenChanged(); });
}

QRect DropDownListBox::textRoom() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The edit field less one pixel on each side, the width the shown text must fit.
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).adjusted(1, 0, -1, 0);
}

QString DropDownListBox::shownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, textRoom().width());
}

void DropDownListBox::chosenChanged() {
    // A tooltip only when the text was shortened, holding the whole text.
    setToolTip(shownText() == currentText() ? QString() : currentText());
    update();
}

void DropDownListBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The frame is drawn with the full text, and then the label is drawn with the shortened text.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DropDownListBox::showPopup() {
    // Every entry whole: the list may be wider than the box.
    QAbstractItemView* list = view();
    // No room is kept for a scroll bar that never shows.
    const int scrollBar = list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0
                              : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // Widest entry plus scroll bar and both frame edges, so the popup can be wider than the box.
    list->setMinimumWidth(list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth());
    QComboBox::showPopup();
}

int DropDownListBox::additem(const QString& item) {
    const bool wasEmpty = currentIndex() < 0;
    addItem(item);
    // Adding to an empty box makes Qt choose the first entry, so the choice is cleared again.
    if (wasEmpty) setCurrentIndex(-1);  // adding an entry chooses nothing
    // The new count, which is also the appended entry's position counted from 1.
    return count();
}

}  // namespace vandra::ui
