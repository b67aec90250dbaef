#include "platform/gui/MaskedEdit.h"

#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

int digitPositions(const QString& mask) {
    int n = 0;
    for (const QChar c : mask)
        if (c == QLatin1Char('9') || c == QLatin1Char('#')) ++n;
    return n;
}

int decimalsOf(const QString& mask) {
    const int point = int(mask.indexOf(QLatin1Char('.')));
    return point < 0 ? 0 : digitPositions(mask.mid(point + 1));
}

bool allDigits(const QString& s) {
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Limits what the user may type; the program's own setText passes no validator.
class EntryValidator : public QValidator {
public:
    EntryValidator(int maxDigits, int maxLength, bool numbersOnly, QObject* parent)
        : QValidator(parent), maxDigits(maxDigits), maxLength(maxLength), numbersOnly(numbersOnly) {}

    State validate(QString& input, int&) const override {
        if (maxDigits > 0) return allDigits(input) && input.size() <= maxDigits ? Acceptable : Invalid;
        if (input.size() > maxLength) return Invalid;
        if (!numbersOnly) return Acceptable;
        static const QRegularExpression number(QStringLiteral("^-?\\d*(\\.\\d*)?$"));
        return number.match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    int maxDigits;
    int maxLength;
    bool numbersOnly;
};

QString withoutLeadingZeros(const QString& digits) {
    int i = 0;
    while (i < digits.size() - 1 && digits[i] == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

QString currency(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) return text;
    const QString amount = QLocale(QLocale::English, QLocale::UnitedKingdom).toString(qAbs(value), 'f', 2);
    return value < 0 ? QStringLiteral("(£") + amount + QStringLiteral(")") : QStringLiteral("£") + amount;
}

} // namespace

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) {
    updateValidator();
}

void MaskedEdit::setEditMask(const QString& mask) {
    inputMask_ = mask;
    updateValidator();
}

void MaskedEdit::setMaxLength(int length) {
    limit = length;
    updateValidator();
}

void MaskedEdit::setNumbersOnly(bool on) {
    numbersOnly = on;
    updateValidator();
}

void MaskedEdit::updateValidator() {
    delete validator();
    setValidator(new EntryValidator(digitPositions(inputMask_), limit, numbersOnly, this));
}

QString MaskedEdit::formatted(const QString& text, const QString& format, const QString& mask) {
    if (format.isEmpty() || text.isEmpty()) return text;
    if (format.startsWith(QStringLiteral("£"))) return currency(text);
    const QString digits = text.trimmed();
    if (!allDigits(digits) || digits.isEmpty()) return text;
    const int decimals = decimalsOf(mask);
    if (decimals == 0) return withoutLeadingZeros(digits);
    const QString padded = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    const QString whole = withoutLeadingZeros(padded.left(padded.size() - decimals));
    return whole + QLatin1Char('.') + padded.right(decimals);
}

QString MaskedEdit::formattedText() const {
    const QString shown = formatted(text(), displayFormat, inputMask_);
    // A value wider in its format than the box shows as typed: cut, it would read as another value.
    if (shown != text() && fontMetrics().horizontalAdvance(shown) > displayArea().width()) return text();
    return shown;
}

// The texts the box shows for its widest values: as typed, every place of its mask or its length filled
// (a sign in the first where it takes one); without the focus, formatted, the widest amounts it is
// told of.
QStringList MaskedEdit::widestValues() const {
    QStringList typed;
    if (!inputMask_.isEmpty()) {
        typed << QString(digitPositions(inputMask_), QLatin1Char('9'));
    } else if (numbersOnly && limit > 0) {
        typed << QString(limit, QLatin1Char('9')) << QLatin1Char('-') + QString(limit - 1, QLatin1Char('9'));
    }
    QStringList shown = typed;
    for (const QString& t : inputMask_.isEmpty() ? widestAmounts : typed)
        shown << formatted(t, displayFormat, inputMask_);
    return shown;
}

int MaskedEdit::widestValueWidth() const {
    int widest = 0;
    for (const QString& text : widestValues())
        widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    if (widest == 0) return 0;
    // The box's frame and margins around the text, and the caret after it.
    return widest + width() - displayArea().width() + 1;
}

void MaskedEdit::focusInEvent(QFocusEvent* event) {
    const bool hadSelection = hasSelectedText();
    QLineEdit::focusInEvent(event);
    // QLineEdit selects all on keyboard focus; a selection the program made stays.
    if (!selectsOnFocus && !hadSelection) deselect();
}

void MaskedEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus() || displayFormat.isEmpty()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(displayArea(), int(alignment() | Qt::AlignVCenter), formattedText());
}

QRect MaskedEdit::displayArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The margin the box keeps round its text while it is edited.
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(2, 0, -2, 0);
}

} // namespace platform
