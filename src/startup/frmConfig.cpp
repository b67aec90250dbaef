/*
 * Builds an editor dialog from the configuration table, with one row for each option that the
 * display mask lets through, and passes the ticked rows to startup::reWriteConfig. The constructor
 * creates the row area and a combo box, then Form_Load has makeForm and addRow lay out the rows.
 * Widgets are tied to options by the option's one-based position, kept in object names and tag
 * properties, and the menu handlers find their way back through these. Closing by Exit runs
 * through done, which sets the flag that the form is finished.
 */
#include "startup/frmConfig.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "platform/Prompter.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/FormFit.h"
#include "platform/gui/WindowPlace.h"
#include "startup/ConfigEditing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

using namespace startup;

namespace {
constexpr int kFormWidth = 500; // 7500 twips
constexpr int kRowStep = 23;

QString tagOf(const QObject* o) {
    return o->property("tag").toString();
}
} // namespace

// The rows' client area; it draws the separator lines below the rows that have one.
class frmConfig::RowArea : public QWidget {
public:
    using QWidget::QWidget;
    // Filled by makeForm, in this widget's own coordinates.
    QList<int> separatorYs;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 3));
        for (int y : separatorYs)
            p.drawLine(5, y, width() - 5, y);
    }
};

frmConfig::frmConfig(QWidget* parent) : QDialog(parent) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Configuration Information"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* menus = new QMenuBar(this);
    auto* file = menus->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto add = [this](QMenu* menu, const char* name, const QString& caption, void (frmConfig::*handler)()) {
        auto* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
    };
    add(file, "mnuRewrite", QStringLiteral("&Rewrite Config File"), &frmConfig::mnuRewrite_Click);
    add(file, "mnuExit", QStringLiteral("E&xit"), &frmConfig::mnuExit_Click);
    auto* fields = menus->addMenu(QStringLiteral("&Fields"));
    fields->setObjectName(QStringLiteral("mnuFields"));
    add(fields, "mnuIncludeAll", QStringLiteral("&Include All"), &frmConfig::mnuIncludeAll_Click);
    add(fields, "mnuExcludeAll", QStringLiteral("&Exclude All"), &frmConfig::mnuExcludeAll_Click);
    add(fields, "mnuOnlyInOriginal", QStringLiteral("&Only in Original Config"),
        &frmConfig::mnuOnlyInOriginal_Click);

    rows = new RowArea(this);
    // Hidden until addRow meets a transport option; without one it stays out of sight.
    cboTransportOverride = new QComboBox(rows);
    cboTransportOverride->setObjectName(QStringLiteral("cboTransportOverride"));
    cboTransportOverride->setEditable(false);
    cboTransportOverride->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menus);
    layout->addWidget(rows);

    // Comes last because it fills the row area and moves the combo box created above.
    Form_Load();
}

frmConfig::~frmConfig() = default;

void frmConfig::Form_Load() {
    FS_SUB_ARGS("Form_Load", QStringLiteral("()"));
    int formHeight = 0;
    // The height is known only after the rows are laid out, and the window has to have its final
    // size before it can be centred.
    makeForm(formHeight);
    rows->setFixedSize(kFormWidth, formHeight);
    adjustSize();
    platform::placeWindow(this, platform::Placement::CentreOnScreen);
}

void frmConfig::makeForm(int& formHeight) {
    FS_SUB_ARGS("makeForm", QStringLiteral("(f, formHeight)"));
    setWindowTitle(base::programShortName + QStringLiteral(" - Configuration Information"));
    const int mask = editorDisplayMask(base::bDeveloperMachine);
    const auto& table = base::configData();
    // Rows as high as a text box in this platform's font needs, and never closer than the design's.
    rowHeight = std::max(15, QLineEdit(rows).minimumSizeHint().height());
    // Leaves at least two pixels between rows: a text box 21 high keeps the step of 23, one 28
    // high makes it 30.
    const int rowStep = std::max(kRowStep, rowHeight + 2);
    int y = 0;
    // n counts the hidden options too, so it remains the position in the full table; if option 2
    // is hidden, the rows are numbered 1, 3, 4.
    for (int n = 1; n <= table.size(); ++n) {
        const base::ConfigOption& option = table.at(n - 1);
        if (!rowShownInEditor(option, mask)) continue;
        addRow(n, y);
        y += rowStep;
        if (option.separatorAfter) {
            // The line is drawn where the next row would have begun, and that row moves down by 5:
            // after a first row with step 23, the line is at 23 and the next row at 28.
            rows->separatorYs.append(y);
            y += 5;
        }
    }
    formHeight = y + 46;
}

void frmConfig::addRow(int n, int y) {
    const base::ConfigOption& option = base::configData().at(n - 1);
    const QString number = QString::number(n);
    const QVariant value = base::getConfig(option.id);

    auto* include = new QCheckBox(rows);
    include->setObjectName(QStringLiteral("Inc") + number);
    include->setGeometry(5, y, 15, rowHeight);
    include->setChecked(option.included);
    // Packs position and kind into one number: option 12 of kind 3 gives 123, which reWriteConfig
    // takes apart with / 10 and % 10. This holds only while kinds stay within 0 to 9.
    include->setProperty("tag", QString::number(n * 10 + option.type));
    includeBoxes.append(include);

    auto* label = new QLabel(option.name + QLatin1Char(':'), rows);
    label->setObjectName(QStringLiteral("Label") + number);
    label->setGeometry(20, y, 240, rowHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = label->font();
    // Bold marks the options that the table has as included; ticking a box later does not change
    // it.
    f.setBold(option.included);
    label->setFont(f);

    QWidget* control = nullptr;
    if (option.type == base::kindBoolean) {
        auto* cb = new QCheckBox(rows);
        // The prefixes "Cb" and "Tb" followed by the position must stay the same as in
        // reWriteConfig, which finds the widgets by these names.
        cb->setObjectName(QStringLiteral("Cb") + number);
        cb->setGeometry(270, y, 15, rowHeight);
        cb->setChecked(value.isValid() && value.toBool());
        control = cb;
    } else if (option.type == base::kindTransport) {
        // The same combo box is moved into place rather than a new one made, so the form has room
        // for one transport row.
        cboTransportOverride->move(270, y);
        cboTransportOverride->setFixedWidth(200);
        cboTransportOverride->clear();
        cboTransportOverride->addItems(transportItems);
        cboTransportOverride->setCurrentIndex(transportIndex(value));
        control = cboTransportOverride;
    } else {
        auto* tb = new QLineEdit(optionValueText(value), rows);
        tb->setObjectName(QStringLiteral("Tb") + number);
        tb->setGeometry(270, y, 200, rowHeight);
        if (option.name == base::realmPasswordName) tb->setEchoMode(QLineEdit::Password);
        control = tb;
    }
    control->setProperty("tag", number);
    control->setToolTip(option.description);
    // Needed for the combo box, which the constructor has hidden.
    control->show();
}

void frmConfig::setIncluded(bool state) {
    FS_SUB_ARGS("setIncluded", QStringLiteral("(f, state=%1)").arg(state ? 1 : 0));
    for (auto* box : includeBoxes)
        box->setChecked(state);
}

// Puts the ticks back to the table's own included marks. The tag gives the one-based position, so
// 123 becomes 12 and reads table index 11.
void frmConfig::resetIncluded() {
    FS_SUB_ARGS("resetIncluded", QStringLiteral("(f)"));
    const auto& table = base::configData();
    for (auto* box : includeBoxes)
        box->setChecked(table.at(tagOf(box).toInt() / 10 - 1).included);
}

bool frmConfig::checkAnyIncluded() const {
    FS_FUNC_ARGS("checkAnyIncluded", QStringLiteral("(f)"));
    for (const auto* box : includeBoxes)
        if (box->isChecked()) return true;
    return false;
}

// Collects position, kind and current value of the ticked rows, in the order of the form. The free
// function of the same name has to be called with its namespace, because this member hides it.
void frmConfig::reWriteConfig() {
    FS_SUB_ARGS("reWriteConfig", QStringLiteral("(f)"));
    QList<ConfigRowEntry> ticked;
    for (const auto* box : includeBoxes) {
        // An unticked row is left out of the list altogether, whatever its control holds.
        if (!box->isChecked()) continue;
        const int tag = tagOf(box).toInt();
        ConfigRowEntry row;
        row.position = tag / 10;
        row.kind = tag % 10;
        const QString number = QString::number(row.position);
        // The kind decides which field of the entry is filled; the others keep their defaults. The
        // order of the tests matches the controls that addRow made.
        if (row.kind == base::kindTransport)
            row.comboIndex = cboTransportOverride->currentIndex();
        else if (row.kind == base::kindBoolean)
            row.checked = rows->findChild<QCheckBox*>(QStringLiteral("Cb") + number)->isChecked();
        else
            row.text = rows->findChild<QLineEdit*>(QStringLiteral("Tb") + number)->text();
        ticked.append(row);
    }
    (void)startup::reWriteConfig(ticked); // a refusal has been told, and the editor stays open
}

void frmConfig::mnuRewrite_Click() {
    FS_SUB_ARGS("mnuRewrite_Click", QStringLiteral("()"));
    // With nothing ticked the list would be empty, so the user is told and nothing is passed on.
    if (checkAnyIncluded()) {
        reWriteConfig();
        return;
    }
    platform::prompter().msgBox(QStringLiteral("No fields are marked for inclusion! Operation Cancelled"),
                                platform::vbOKOnly + platform::vbExclamation,
                                QStringLiteral("Rewrite Config File"));
}

void frmConfig::mnuExit_Click() {
    // reject ends in done, so the finished flag is set on this way out too.
    reject();
}
void frmConfig::mnuIncludeAll_Click() {
    setIncluded(true);
}
void frmConfig::mnuExcludeAll_Click() {
    setIncluded(false);
}
void frmConfig::mnuOnlyInOriginal_Click() {
    resetIncluded();
}

// The editor has no cancel button: Exit and the close box close it. Esc, which a user may press to take
// back what they typed in a row, closed it too, and every change not yet written was gone.
void frmConfig::keyPressEvent(QKeyEvent* event) {
    if (!platform::pressFormKey(event, this, nullptr, nullptr)) QDialog::keyPressEvent(event);
}

void frmConfig::done(int result) {
    FS_SUB_ARGS("Form_Unload", QStringLiteral("(Cancel)"));
    // Set before the base call, which hides the dialog and emits finished, so that code run from
    // there already sees the flag.
    startup::configFormDone = true;
    QDialog::done(result);
}
