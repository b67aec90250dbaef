#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>

// The masked edit box of the editor forms: a QLineEdit that takes only what its mask allows and shows its
// display format while it does not have the focus.
//
// - Mask: each "9" or "#" is one digit position and "." a fixed decimal point, e.g. "9###", "9.99". A
//   masked box takes digits only, at most as many as its mask has positions; text() is the digits typed,
//   without the point (1.50 in a "9.99" box is the text "150"). Without a mask the box takes any
//   characters up to its maximum length, or, with setNumbersOnly, a plain decimal number.
// - Display format while unfocused: "0" shows a number without leading zeros, "0.00"/"0.0" place the
//   mask's point in the digits (150 shows as 1.50), a currency format such as "£#,##0.00;(£#,##0.00)"
//   shows the amount with the pound sign, grouping and two decimals, negatives in brackets. A text that
//   is not a number shows as it is, and so does a value whose formatted text is wider than the box. The
//   box's own text never changes through the format.
// - The program may set any text, also one longer than the mask holds: nothing is cut, so a stored value
//   the box cannot hold stays for the entry check to report. The limits bind only what the user types.
// - A box of numbers (masked, or numbers only) needs the width of the widest text it can hold, and of
//   its widest amounts as formatted; the forms grow it to that width when they fit their fonts.
namespace platform {

class MaskedEdit : public QLineEdit {
public:
    explicit MaskedEdit(QWidget* parent = nullptr);

    void setEditMask(const QString& mask);
    QString editMask() const { return inputMask_; }
    void setFormat(const QString& format) {
        displayFormat = format;
        update();
    }
    QString format() const { return displayFormat; }
    // The widest amounts the box must show whole in its format ("999999.99").
    void setWidestAmounts(const QStringList& amounts) { widestAmounts = amounts; }
    void setMaxLength(int length); // without a mask; the limit binds typing only
    int maxLength() const { return limit; }
    void setNumbersOnly(bool on);
    // Off: gaining the focus by the keyboard leaves the text unselected, so typing inserts at the caret.
    void setSelectsOnFocus(bool on) { selectsOnFocus = on; }

    // What the box shows while it does not have the focus.
    QString formattedText() const;
    static QString formatted(const QString& text, const QString& format, const QString& mask);
    // Where that text is drawn.
    QRect displayArea() const;
    // The width that shows the widest value the box can hold whole, focused or not; 0 for a box that
    // takes any text.
    int widestValueWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void updateValidator();
    QStringList widestValues() const;

    QString inputMask_;
    QString displayFormat;
    QStringList widestAmounts;
    int limit = 32767;
    bool numbersOnly = false;
    bool selectsOnFocus = true;
};

} // namespace platform
