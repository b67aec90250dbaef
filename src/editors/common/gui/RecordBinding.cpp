#include "editors/common/gui/RecordBinding.h"

#include "editors/common/FieldRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace editors {

namespace {

void setText(QWidget* w, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(w)) box->setText(text);
}

QString textOf(QWidget* w) {
    auto* box = qobject_cast<QLineEdit*>(w);
    return box ? box->text() : QString();
}

void setPosition(QWidget* w, int position) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->setCurrentIndex(position);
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
    return item.section(QLatin1Char(' '), 0, 0);
}

int itemWithNumber(QWidget* w, const QString& number) {
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo) return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (itemNumber(combo->itemText(i)) == number) return i;
    return -1;
}

int comboCount(QWidget* w) {
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo ? combo->count() : 0;
}

} // namespace

RecordBinding::RecordBinding(const QList<dao::FieldInfo>& fields) {
    for (const dao::FieldInfo& f : fields)
        types.insert(f.name.toLower(), f.type);
}

void RecordBinding::add(Binding binding) {
    bindings << std::move(binding);
}

dao::DataType RecordBinding::typeOf(const QString& column) const {
    return types.value(column.toLower(), dao::dbText);
}

void RecordBinding::show(const Binding& b, const QVariant& stored) const {
    QWidget* first = b.controls.value(0);
    switch (b.rule) {
    case Rule::NumberText:
        setText(first, numberText(stored));
        break;
    case Rule::Text:
        setText(first, textValue(stored));
        break;
    case Rule::ListPosition:
        setPosition(first, listPosition(stored, comboCount(first), b.width));
        break;
    case Rule::KeyColour: {
        const int n = listPosition(stored, 17, 0);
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
    const dao::DataType type = typeOf(b.column);
    switch (b.rule) {
    case Rule::NumberText:
    case Rule::Text:
    case Rule::PaddedNumber:
    case Rule::PaddedText: {
        const QString text = textOf(first);
        if (!isNumericType(type)) return text;
        // The digits of a box whose mask shows a point are one whole number (1.50 is 150).
        return storedNumber(text, type);
    }
    case Rule::ListPosition:
        return positionOf(first);
    case Rule::KeyColour:
        return positionOf(first) + 1;
    case Rule::Flag:
        if (type == dao::dbBoolean) return isTicked(first) ? dao::Yes : dao::No;
        return isTicked(first) ? 1 : 0;
    case Rule::ItemNumber: {
        auto* combo = qobject_cast<QComboBox*>(first);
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

void RecordBinding::load(const dao::Recordset& rs) const {
    for (const Binding& b : bindings)
        show(b, rs.value(b.column));
}

void RecordBinding::write(dao::Recordset& rs) const {
    for (const Binding& b : bindings)
        rs.setValue(b.column, take(b));
    if (!modifiedMark.isEmpty()) rs.setValue(modifiedMark, dao::Yes);
}

void RecordBinding::setDefaults() const {
    for (const Binding& b : bindings) {
        if (!b.newValue.isValid()) continue; // a new record keeps what the control shows
        QWidget* first = b.controls.value(0);
        switch (b.rule) {
        case Rule::ListPosition:
        case Rule::KeyColour:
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
            setText(first, b.newValue.toString());
            break;
        }
    }
}

QVariant RecordBinding::valueFor(const QString& column) const {
    for (const Binding& b : bindings)
        if (b.column.compare(column, Qt::CaseInsensitive) == 0) return take(b);
    return {};
}

} // namespace editors
