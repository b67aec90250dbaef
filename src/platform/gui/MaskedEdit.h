#pragma once

#include <QLineEdit>
#include <QString>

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
//   is not a number shows as it is. The box's own text never changes through the format.
// - The program may set any text, also one longer than the mask holds: nothing is cut, so a stored value
//   the box cannot hold stays for the entry check to report. The limits bind only what the user types.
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
    void setMaxLength(int length); // without a mask; the limit binds typing only
    int maxLength() const { return limit; }
    void setNumbersOnly(bool on);
    // Off: gaining the focus by the keyboard leaves the text unselected, so typing inserts at the caret.
    void setSelectsOnFocus(bool on) { selectsOnFocus = on; }

    // What the box shows while it does not have the focus.
    QString formattedText() const;
    static QString formatted(const QString& text, const QString& format, const QString& mask);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void updateValidator();

    QString inputMask_;
    QString displayFormat;
    int limit = 32767;
    bool numbersOnly = false;
    bool selectsOnFocus = true;
};

} // namespace platform
