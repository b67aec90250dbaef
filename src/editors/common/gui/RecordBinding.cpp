/*
 * Carries values between the columns of a record and the controls bound to them. show() puts a
 * stored value into a control and take() reads the control back; load() does both in turn and
 * remembers the pair. written() compares the control with that memory to tell an untouched control
 * from an edited one, and write() and valueFor() both go through it. setDefaults() empties the
 * memory, so a new record is written from its controls alone. The memory is mutable because these
 * methods are const.
 */
#include "editors/common/gui/RecordBinding.h"

#include "editors/common/FieldRules.h"
#include "editors/common/gui/EntryChecks.h"
#include "registers/QtFormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace editors {

namespace {

// A text the binding puts into a box is the stored value as that box shows it.
void setText(QWidget* w, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        registers::fillBox(box, text);
        markStoredText(box);
    }
}

QString textOf(QWidget* w) {
    auto* box = qobject_cast<QLineEdit*>(w);
    return box ? box->text() : QString();
}

// The item a combo gets for a stored number that none of its items stands for: the number as its text,
// the stored value in this role.
constexpr int storedValueRole = Qt::UserRole + 43;

void removeStoredItems(QComboBox* combo) {
    // Goes backwards so that a removal does not shift the items still to be visited.
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, storedValueRole).isValid()) combo->removeItem(i);
}

void setPosition(QWidget* w, int position) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Positions count the combo's own items, so an item left by the previous record goes
        // first. A position of -1 then clears the selection.
        removeStoredItems(combo);
        combo->setCurrentIndex(position);
    }
}

// Selects an item of its own that names `number` and holds the stored value.
void showStoredNumber(QWidget* w, qint64 number, const QVariant& stored) {
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo) return;
    // Keeps at most one such item in the combo. A key colour stored as 20 becomes an item "20" at
    // position 16, after the sixteen names, and take() gives back 20 rather than 17.
    removeStoredItems(combo);
    combo->addItem(QString::number(number));
    combo->setItemData(combo->count() - 1, stored, storedValueRole);
    combo->setCurrentIndex(combo->count() - 1);
}

// The stored value the selected item holds, when it is such an item of its own.
QVariant storedItemValue(QWidget* w) {
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo && combo->currentIndex() >= 0 ? combo->itemData(combo->currentIndex(), storedValueRole)
                                               : QVariant();
}

int positionOf(QWidget* w) {
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo ? combo->currentIndex() : -1;
}

void setTicked(QWidget* w, bool ticked) {
    if (auto* box = qobject_cast<QCheckBox*>(w)) box->setChecked(ticked);
}

bool isTicked(QWidget* w) {
    auto* box = qobject_cast<QCheckBox*>(w);
    return box && box->isChecked();
}

// "12 - Drinks" holds 12: the text before the first blank.
QString itemNumber(const QString& item) {
    // A text without a blank comes back whole; one that begins with a blank gives an empty string.
    return item.section(QLatin1Char(' '), 0, 0);
}

int itemWithNumber(QWidget* w, const QString& number) {
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo) return -1;
    // The numbers are compared as text, so "012" does not match 12. The first match wins.
    for (int i = 0; i < combo->count(); ++i)
        if (itemNumber(combo->itemText(i)) == number) return i;
    return -1;
}

// The combo's own items, without an item of a stored number.
int comboCount(QWidget* w) {
    // Leaving those items out keeps the range test honest: with ten items plus one for a stored
    // 12, a plain count of 11 would let a stored 10 pass as a position in the list.
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo) return 0;
    int n = 0;
    for (int i = 0; i < combo->count(); ++i)
        if (!combo->itemData(i, storedValueRole).isValid()) ++n;
    return n;
}

// Must equal the number of names keyColourNames() returns, or the range test and the combo's
// positions disagree.
constexpr int keyColours = 16;

} // namespace

RecordBinding::RecordBinding(const QList<platform::dao::FieldInfo>& fields) {
    for (const platform::dao::FieldInfo& f : fields)
        types.insert(f.name.toLower(), f.type);
}

void RecordBinding::add(Binding binding) {
    bindings << std::move(binding);
}

platform::dao::DataType RecordBinding::typeOf(const QString& column) const {
    // A column the catalogue does not list counts as text, so its box is written as a string. With
    // the constructor's default empty list that holds for every column.
    return types.value(column.toLower(), platform::dao::dbText);
}

void RecordBinding::show(const Binding& b, const QVariant& stored) const {
    // Null when the binding has no controls; the helpers' casts then fail and nothing is shown.
    QWidget* first = b.controls.value(0);
    switch (b.rule) {
    case Rule::NumberText:
        setText(first, numberText(stored));
        break;
    case Rule::Text:
        setText(first, textValue(stored));
        break;
    case Rule::ListPosition:
        if (const std::optional<qint64> n = outsideList(stored, comboCount(first)))
            showStoredNumber(first, *n, stored);
        else
            setPosition(first, listPosition(stored, comboCount(first), b.width));
        break;
    case Rule::KeyColour: {
        if (const std::optional<qint64> n = outsideList(stored, keyColours, 1)) {
            showStoredNumber(first, *n, stored);
            break;
        }
        // Stored colours start at 1, hence the limit of 17: a stored 16 stays 16 and selects
        // position 15. A result of 0, the default passed in, selects the new record's position
        // instead.
        const int n = listPosition(stored, keyColours + 1, 0);
        setPosition(first, n >= 1 ? n - 1 : b.newValue.toInt());
        break;
    }
    case Rule::Flag:
        setTicked(first, flagValue(stored));
        break;
    case Rule::Bits: {
        const QList<bool> bits = bitsOf(stored, int(b.controls.size()));
        for (int k = 0; k < b.controls.size(); ++k)
            setTicked(b.controls[k], bits[k]);
        break;
    }
    case Rule::PaddedNumber:
        setText(first, paddedNumber(stored, b.width));
        break;
    case Rule::PaddedText:
        setText(first, paddedText(stored, b.width));
        break;
    case Rule::ItemNumber:
        setPosition(first, itemWithNumber(first, numberText(stored)));
        break;
    }
}

QVariant RecordBinding::take(const Binding& b) const {
    QWidget* first = b.controls.value(0);
    const platform::dao::DataType type = typeOf(b.column);
    switch (b.rule) {
    case Rule::NumberText:
    case Rule::Text:
    case Rule::PaddedNumber:
    case Rule::PaddedText: {
        const QString text = textOf(first);
        // Text columns keep the box's text as typed, leading zeros included.
        if (!isNumericType(type)) return text;
        // The digits of a box whose mask shows a point are one whole number (1.50 is 150).
        return storedNumber(text, type);
    }
    case Rule::ListPosition:
        // Must come before the position is read: the extra item's index is only its place at the
        // end of the list, not the stored number.
        if (const QVariant v = storedItemValue(first); v.isValid()) return v;
        return positionOf(first);
    case Rule::KeyColour:
        if (const QVariant v = storedItemValue(first); v.isValid()) return v;
        // With nothing selected the position is -1, so 0 is stored, a number outside the sixteen
        // colours.
        return positionOf(first) + 1;
    case Rule::Flag:
        if (type == platform::dao::dbBoolean) return isTicked(first) ? platform::dao::Yes : platform::dao::No;
        return isTicked(first) ? 1 : 0;
    case Rule::ItemNumber: {
        auto* combo = qobject_cast<QComboBox*>(first);
        // Nothing selected gives an invalid value. For a stored 99 without a matching item, load()
        // remembers that same invalid value, so an untouched combo still writes back 99.
        if (!combo || combo->currentIndex() < 0) return {};
        const QString number = itemNumber(combo->currentText());
        return isNumericType(type) ? storedNumber(number, type) : QVariant(number);
    }
    case Rule::Bits: {
        QList<bool> bits;
        for (QWidget* w : b.controls)
            bits << isTicked(w);
        return bitsValue(bits);
    }
    }
    return {};
}

void RecordBinding::load(const platform::dao::Recordset& rs) const {
    loaded.clear();
    for (const Binding& b : bindings) {
        const QVariant stored = rs.value(b.column);
        show(b, stored);
        // The control is read back at once, which records what it really shows after any padding
        // or cutting. If filling a later control changes this one through a signal, the difference
        // counts as an edit.
        loaded.insert(b.column.toLower(), {stored, take(b)});
    }
}

// A control left as the load showed it writes back the stored value; a changed bit field keeps the
// stored bits above its boxes.
QVariant RecordBinding::written(const Binding& b) const {
    const QVariant now = take(b);
    const auto it = loaded.constFind(b.column.toLower());
    if (it == loaded.cend() || !it->stored.isValid() || it->stored.isNull()) return now;
    // Compares with what was shown, not with what was stored: text "5" padded to "05" reads back
    // as "05", equals the remembered reading, and "5" is written.
    if (now == it->shown) return it->stored;
    // With four boxes and a stored 19 (16 + 2 + 1), the first two are ticked. Ticking the third
    // makes the boxes 7, and the 16 above them is kept, giving 23.
    if (b.rule == Rule::Bits) {
        QList<bool> bits;
        for (QWidget* w : b.controls)
            bits << isTicked(w);
        return bitsValue(bits, it->stored);
    }
    return now;
}

void RecordBinding::write(platform::dao::Recordset& rs) const {
    for (const Binding& b : bindings)
        rs.setValue(b.column, written(b));
    // Set even when no value changed, and last, so it also wins over a binding for the same
    // column.
    if (!modifiedMark.isEmpty()) rs.setValue(modifiedMark, platform::dao::Yes);
}

void RecordBinding::setDefaults() const {
    // Without this, a control that still matched the previous record's reading would write that
    // record's stored value into the new one.
    loaded.clear();
    for (const Binding& b : bindings) {
        if (!b.newValue.isValid()) continue; // a new record keeps what the control shows
        QWidget* first = b.controls.value(0);
        switch (b.rule) {
        case Rule::ListPosition:
        case Rule::KeyColour:
            // For a key colour the new value is a position from 0, not the stored number: 0
            // selects Blue and is saved as 1.
            setPosition(first, b.newValue.toInt());
            break;
        case Rule::ItemNumber:
            setPosition(first, itemWithNumber(first, b.newValue.toString()));
            break;
        case Rule::Flag:
            setTicked(first, b.newValue.toBool());
            break;
        case Rule::Bits: {
            const QList<bool> bits = bitsOf(b.newValue, int(b.controls.size()));
            for (int k = 0; k < b.controls.size(); ++k)
                setTicked(b.controls[k], bits[k]);
            break;
        }
        default:
            // The text goes in as given: `width` is not applied here, so a padded rule needs its
            // new value already padded, such as "05".
            setText(first, b.newValue.toString());
            break;
        }
    }
}

const Binding* RecordBinding::find(const QString& column) const {
    // The result points into the list of bindings, so a later add() can invalidate it. With two
    // bindings for one column, the first is found.
    for (const Binding& b : bindings)
        if (b.column.compare(column, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

QVariant RecordBinding::valueFor(const QString& column) const {
    const Binding* b = find(column);
    return b ? written(*b) : QVariant();
}

QVariant RecordBinding::loadedValue(const QString& column) const {
    return loaded.value(column.toLower()).stored;
}

bool RecordBinding::showsLoadedValue(const QString& column) const {
    const Binding* b = find(column);
    const auto it = loaded.constFind(column.toLower());
    // The same comparison that written() uses. It is false after setDefaults(), when nothing is
    // remembered.
    return b && it != loaded.cend() && take(*b) == it->shown;
}

} // namespace editors
