#pragma once

#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <type_traits>

// The small builders of the main window's controls, shared by its files.
namespace mainform {

// The control of that name on the window itself, not on a window it owns (the progress form has a
// "Frame3" too, and the window's own controls may sit in a page that scrolls, after the owned windows).
template <typename T> T* findOwnChild(const QObject* parent, const char* name) {
    const QList<T*> found = parent->findChildren<T*>(QString::fromLatin1(name));
    T* child = found.value(0);
    if constexpr (std::is_base_of_v<QWidget, T>) {
        auto* window = qobject_cast<const QWidget*>(parent);
        for (T* c : found)
            if (window && c->window() == window->window()) {
                child = c;
                break;
            }
    }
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
