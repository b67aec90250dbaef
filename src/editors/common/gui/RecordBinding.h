#pragma once

#include "platform/dao/Dao.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

// The table that ties a record editor's controls to the columns of its row: for each column, its
// control (or the boxes of a bit field, which bind as one unit), the rule that reads the stored value
// into the control and writes it back, and the value a new record starts with. A form builds the table
// once; its Primary2Right, Primary2Db and SetEntryDefaults are then load(), write() and setDefaults()
// plus whatever the form's own Part adds. The rules themselves are the plain functions of FieldRules.h.
//
// Controls: a QLineEdit (masked boxes included) takes text, a QComboBox a position, a QCheckBox a state.
// Numeric columns get bound numbers, never a box's display text; the column types come from the table's
// catalogue.
//
// What a control cannot show is kept: a stored number outside a list shows as an item of its own that
// names the number; a bit field keeps the stored bits above its last box; and a save writes back the
// stored value of every control that still shows what the last load put into it, so a value its control
// would cut or change (a number wider than its box's mask, a key colour outside the sixteen) stays as it
// was. Only a Null takes the control's value, as the rules read it.
namespace editors {

enum class Rule {
    NumberText,   // box text; Null or a non-number shows "0"
    Text,         // box text; Null shows ""
    ListPosition, // combo position from 0; outside the list: `width` (the default position)
    KeyColour,    // combo position + 1 stored (1..16); outside: the new record's position
    Flag,         // check box; stored 1/0 (Yes/No in a Yes/No column)
    Bits,         // check boxes, box k = bit k; stored as the sum of the ticked weights
    PaddedNumber, // number text with at least `width` digits ("05")
    PaddedText,   // text rule with at least `width` digits; Null gives ""
    ItemNumber,   // combo item whose text up to its first blank is the stored number ("12 - Drinks");
                  // none selected when no item matches; a new record leaves the selection alone
};

struct Binding {
    QString column;
    Rule rule = Rule::Text;
    QList<QWidget*> controls;
    QVariant newValue; // text, position, flag (bool) or bit sum of a new record; none: left as it is
    int width = 0;
};

class RecordBinding {
public:
    // `fields`: the catalogue of the edited table, so numeric columns are written as numbers.
    explicit RecordBinding(const QList<dao::FieldInfo>& fields = {});

    void add(Binding binding);
    // A column that every save sets to Yes (the table's modified mark).
    void setModifiedMark(const QString& column) { modifiedMark = column; }

    void load(const dao::Recordset& rs) const;
    void write(dao::Recordset& rs) const; // the recordset in Edit or AddNew
    void setDefaults() const;

    // The value write() would store for one column, for tests and for checks that need it.
    QVariant valueFor(const QString& column) const;
    // The value a column had when the record was loaded; none after setDefaults (a new record).
    QVariant loadedValue(const QString& column) const;
    // Whether the control of `column` still shows what the last load put into it.
    bool showsLoadedValue(const QString& column) const;

private:
    // A column's stored value at the last load and what its control gave for it then.
    struct Loaded {
        QVariant stored;
        QVariant shown;
    };

    void show(const Binding& b, const QVariant& stored) const;
    QVariant take(const Binding& b) const;
    QVariant written(const Binding& b) const;
    const Binding* find(const QString& column) const;
    dao::DataType typeOf(const QString& column) const;

    QList<Binding> bindings;
    QHash<QString, dao::DataType> types; // by lower-case column name
    QString modifiedMark;
    mutable QHash<QString, Loaded> loaded; // by lower-case column name
};

} // namespace editors
