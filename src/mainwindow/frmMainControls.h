#pragma once

#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

// The small builders of the main window's controls, shared by its files.
namespace mainform {

template <typename T> T* named(const QObject* parent, const char* name) {
    auto* child = parent->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(child);
    return child;
}

inline QCheckBox* box(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
}

inline QRadioButton* option(QWidget* parent, const QString& name, const QString& caption,
                            const QString& tip) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

inline QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip,
                           double pointSize = 9.75) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setMinimumSize(97, 23);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSizeF(pointSize);
    b->setFont(f);
    return b;
}

inline QLineEdit* count(QWidget* parent, const char* name, const QString& tip) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    t->setMaximumWidth(70);
    t->setToolTip(tip);
    return t;
}

inline const QString kTickAllTip = QStringLiteral("Ticks all boxes on this Tab except ECR RAM Image");
inline const QString kUntickAllTip = QStringLiteral("Unticks ALL boxes on ALL Tabs");

} // namespace mainform
