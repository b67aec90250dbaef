#include "FormCheck.h"
#include "ScreenFacts.h"

#include <QScreen>
#include <QWidget>

namespace formsfit {

namespace {

// On an X server, what its window manager made of the window; elsewhere nothing.
ScreenFacts factsOf(QWidget* window) {
    return onXServer() ? screenFacts(window) : ScreenFacts{};
}

QRect outline(QWidget* window, const ScreenFacts& facts) {
    return facts.framed ? facts.frame : platform::outlineOnScreen(window);
}

QString at(const QPoint& p) {
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Where the outline belongs: centred on the owner's outline (on the free area where there is no owner
// shown) or the free area, or a quarter of the free space in; moved inside the free area where it fits.
QPoint expectedCorner(QWidget* window, platform::Placement opens, const QSize& size, const QRect& free) {
    QRect area = free;
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (opens == platform::Placement::CentreOnOwner && owner && owner->isVisible())
        area = outline(owner, factsOf(owner));
    const int parts = opens == platform::Placement::QuarterInOnScreen ? 4 : 2;
    QPoint corner = area.topLeft() +
                    QPoint((area.width() - size.width()) / parts, (area.height() - size.height()) / parts);
    corner.setX(std::clamp(corner.x(), free.left(), std::max(free.left(), free.right() + 1 - size.width())));
    corner.setY(std::clamp(corner.y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
    return corner;
}

const char* placementName(platform::Placement opens) {
    switch (opens) {
    case platform::Placement::CentreOnOwner:
        return "centred on its owner";
    case platform::Placement::CentreOnScreen:
        return "centred on the screen";
    case platform::Placement::QuarterInOnScreen:
        return "a quarter in from the screen's corner";
    }
    return "";
}

void checkPlacement(QWidget* window, const ScreenFacts& facts, const QString& form, platform::Placement opens,
                    QStringList& out) {
    const QRect free = window->screen()->availableGeometry();
    const QRect shown = outline(window, facts);
    const QPoint expected = expectedCorner(window, opens, shown.size(), free);
    const QPoint off = shown.topLeft() - expected;
    if (std::abs(off.x()) > kPlaceTolerance || std::abs(off.y()) > kPlaceTolerance)
        out << form + QStringLiteral(": opens at %1, not %2 at %3")
                          .arg(at(shown.topLeft()), QString::fromLatin1(placementName(opens)), at(expected));
}

// A window manager maximises what it may resize, and draws the buttons a window asks for. On an X
// server the window manager's own offer counts too; openbox offers to minimise every window with a
// title bar whatever the window asks, so that offer is not held against the window.
void checkFixedDialog(QWidget* window, const ScreenFacts& facts, const QString& form, QStringList& out) {
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint)) return; // no title bar, no buttons
    const bool allButtons =
        (flags & Qt::WindowType_Mask) == Qt::Window && !flags.testFlag(Qt::CustomizeWindowHint);
    if (allButtons || flags.testFlag(Qt::WindowMinimizeButtonHint))
        out << form + QStringLiteral(": a fixed dialog that asks for a minimise button");
    if (allButtons || flags.testFlag(Qt::WindowMaximizeButtonHint))
        out << form + QStringLiteral(": a fixed dialog that asks for a maximise button");
    if (window->minimumSize() != window->maximumSize())
        out << form + QStringLiteral(": a fixed dialog that can be resized");
    if (facts.actions.contains(QStringLiteral("MAXIMIZE_HORZ")) ||
        facts.actions.contains(QStringLiteral("MAXIMIZE_VERT")))
        out << form + QStringLiteral(": a fixed dialog that the window manager offers to maximise");
}

} // namespace

QStringList openingFaults(QWidget* window, const QString& formName, std::optional<platform::Placement> opens,
                          bool fixedDialog) {
    QStringList out;
    const ScreenFacts facts = factsOf(window);
    if (opens && !platform::sizedByWindowManager(window))
        checkPlacement(window, facts, formName, *opens, out);
    if (fixedDialog) checkFixedDialog(window, facts, formName, out);
    return out;
}

} // namespace formsfit
