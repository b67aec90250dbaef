// The TCP/IP settings row in the editor's controls and back, the points scaling and the gaming interface.
#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/FieldRules.h"
#include "editors/common/gui/RecordBinding.h"
#include "errortrap/Redact.h"
#include "registers/EditState.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegisterContext.h"
#include "tcpconfig/TcpConfigNumbers.h"
#include "tcpconfig/TcpConfigRecord.h"
#include "tcpconfig/frmTcpConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using tcpconfig::TcpKind;

namespace {

const QString kNoData =
    QStringLiteral("There is no TCP/IP Config data for this ECR.  \r\n"
                   "Before editing, you must 'Retrieve' the TCP/IP Config from the ECR.\r\n\r\n"
                   "NB: This option is only applicable to the Kelvoran TCP/IP Interfaces for "
                   "Tavik ECR's.");

} // namespace

// The list, text and flag columns go through the shared binding; the columns whose display depends on
// this form's own number rules are moved by Primary2Text and Primary2Db themselves.
void frmTcpConfig::buildBinding() {
    binding = std::make_unique<editors::RecordBinding>(
        database::dbWorking.tableDef(tcpconfig::tcpConfigTable).Fields());
    for (const tcpconfig::TcpColumn& c : tcpconfig::tcpColumns()) {
        const QString column = QString::fromLatin1(c.column);
        if (column == QLatin1String("GamingPointsTab")) continue; // loaded first, saved last
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(c.control));
        if (c.kind == TcpKind::List)
            binding->add({column, editors::Rule::ListPosition, {control}});
        else if (c.kind == TcpKind::Text)
            binding->add({column, editors::Rule::Text, {control}});
        else if (c.kind == TcpKind::Flag)
            binding->add({column, editors::Rule::Flag, {control}});
    }
}

void frmTcpConfig::showNoData() {
    lblNoData->setText(kNoData);
}

void frmTcpConfig::Primary2Text(platform::dao::Recordset& rs) {
    FS_SUB("Primary2Text");
    if (!database::AnyData(rs)) {
        btCancel->setEnabled(false);
        setCancelButton(btClose);
        btEdit->setEnabled(false);
        ResetDataBoxes();
        showNoData();
        return;
    }
    btEdit->setEnabled(true);
    lblNoData->setText(QString());
    QCoreApplication::processEvents();

    cboGamingPointsTab->setCurrentIndex(
        editors::listPosition(rs.value(QStringLiteral("GamingPointsTab")), cboGamingPointsTab->count(), 0));
    SetEntryDivisor();
    txtGamingRegisterName->setText(
        registers::GetRegisterName(*this, true, rs.value(QStringLiteral("RegisterNumber")).toString()));
    binding->load(rs);
    for (const tcpconfig::TcpColumn& c : tcpconfig::tcpColumns()) {
        const QVariant stored = rs.value(QString::fromLatin1(c.column));
        auto* box = findChild<QLineEdit*>(QString::fromLatin1(c.control));
        const int64_t n = tcpconfig::storedWhole(stored);
        switch (c.kind) {
        case TcpKind::Number:
            box->setText(QString::number(n));
            break;
        case TcpKind::Grouped:
            box->setText(tcpconfig::groupedText(n, locale));
            break;
        case TcpKind::Rate:
            box->setText(tcpconfig::rateShownText(n, locale));
            break;
        case TcpKind::Level:
            box->setText(dispNum(n));
            break;
        case TcpKind::PointsCalc:
            cboGamingPointsCalc->setCurrentIndex(n != 0 ? 1 : 0);
            break;
        default:
            break;
        }
    }
    errortrap::addSecret(txtISPPassword->text());
}

void frmTcpConfig::Primary2Db(platform::dao::Recordset& rs) {
    FS_SUB("Primary2Db");
    const QString regno = rs.value(QStringLiteral("RegisterNumber")).toString();
    try {
        writeRow(rs, regno);
    } catch (const platform::dao::DaoError&) {
        // The recordset holds what the refused write left in it: the stored row is read again, so
        // that a Cancel shows what is stored.
        rs = tcpconfig::openTcpConfig(regno);
        throw;
    }
}

// The name and the row are saved together or not at all. The row written is the one that was loaded:
// the table has no unique index on RegisterNumber.
void frmTcpConfig::writeRow(platform::dao::Recordset& rs, const QString& regno) {
    platform::dao::Transaction transaction(database::dbWorking.workspace());
    errortrap::addSecret(txtISPPassword->text());
    registers::SaveRegisterName(regno, txtGamingRegisterName->text());
    rs.Edit();
    // The binding writes back what the load showed unchanged: an interface the list cannot name (12, as
    // retrieval stores it) stays 12 rather than becoming the position of the item that shows it.
    binding->write(rs);
    for (const tcpconfig::TcpColumn& c : tcpconfig::tcpColumns()) {
        const QString column = QString::fromLatin1(c.column);
        auto* box = findChild<QLineEdit*>(QString::fromLatin1(c.control));
        switch (c.kind) {
        case TcpKind::Number:
            rs.setValue(column, qlonglong(tcpconfig::wholeEntry(box->text(), 65535).value_or(0)));
            break;
        case TcpKind::Grouped:
            rs.setValue(column, qlonglong(tcpconfig::transIdEntry(box->text(), locale).value_or(0)));
            break;
        case TcpKind::Rate:
            rs.setValue(column, qlonglong(tcpconfig::rateEntry(box->text(), locale).value_or(0)));
            break;
        case TcpKind::Level:
            rs.setValue(column,
                        qlonglong(tcpconfig::levelEntry(box->text(), pointsDecimals, locale).value_or(0)));
            break;
        case TcpKind::PointsCalc:
            rs.setValue(column, cboGamingPointsCalc->currentIndex());
            break;
        default:
            break;
        }
    }
    rs.setValue(QStringLiteral("GamingPointsTab"), cboGamingPointsTab->currentIndex());
    rs.Update();
    transaction.commit();
}

void frmTcpConfig::ResetDataBoxes() {
    FS_SUB("ResetDataBoxes");
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c != cbRegno && c != cboGamingPointsTab) c->setCurrentIndex(0);
    cboGamingAccrueRounding->setCurrentIndex(2);
    cboGamingMemberPricelevel->setCurrentIndex(1);
    for (QLineEdit* box :
         {txtDNSServerAddress, txtEmailRecipient, txtGamingServerAddress, txtGamingRegisterName,
          txtGamingServerPort, txtGamingSystemID, txtGatewayAddress, txtTLogServerAddress, txtISPPassword,
          txtISPPhoneNumber, txtISPUserName, txtSMTPServer})
        box->clear();
    for (QLineEdit* box : {txtGamingTransIdLow, txtGamingTransIdHigh, txtGamingTransIdCurrent})
        box->setText(QStringLiteral("0"));
    for (QLineEdit* box : {txtGamingAccrueConv, txtGamingRedeemConv, txtGamingComputaGameReConvertRate})
        box->setText(tcpconfig::rateEntryText(0, locale));
    for (QLineEdit* box : levelBoxes())
        box->setText(tcpconfig::fixedText(0, 2, 4, locale)); // "0000.00", whatever the points tab
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setChecked(false);
}

void frmTcpConfig::SetEntryDivisor() {
    FS_SUB("SetEntryDivisor");
    pointsDecimals = int16_t(qBound(0, cboGamingPointsTab->currentIndex(), 2));
    pointsDivisor = tcpconfig::pointsDivisorOf(pointsDecimals);
}

QString frmTcpConfig::dispNum(int64_t Num) const {
    FS_FUNC_ARGS("dispNum", QStringLiteral("(Num=%1)").arg(Num));
    return tcpconfig::dispNum(Num, pointsDecimals, locale);
}

// Re-shows the six point values of the stored row at the current decimals: what was typed into a level
// box and not yet saved gives way to the stored value.
void frmTcpConfig::RefreshLevelBoxes() {
    FS_SUB("RefreshLevelBoxes");
    if (!database::AnyData(rsTcpConfig)) return;
    for (const tcpconfig::TcpColumn& c : tcpconfig::tcpColumns())
        if (c.kind == TcpKind::Level)
            findChild<QLineEdit*>(QString::fromLatin1(c.control))
                ->setText(dispNum(tcpconfig::storedWhole(rsTcpConfig.value(QString::fromLatin1(c.column)))));
}

void frmTcpConfig::rescalePoints() {
    SetEntryDivisor();
    RefreshLevelBoxes();
}

void frmTcpConfig::cboGamingPointsTab_LostDuzuz() {
    FS_SUB("cboGamingPointsTab_LostDuzuz");
    rescalePoints();
}

void frmTcpConfig::ChangeStateComputaGameThings(bool state) {
    FS_SUB_ARGS("ChangeStateComputaGameThings", QStringLiteral("(state=%1)").arg(state ? "True" : "False"));
    cboGamingPointsTab->setEnabled(state);
    chkGamingPreCheckPoints->setEnabled(state);
}

// The defaults that go with a gaming server, applied while the row is edited. A value goes only into
// a control that is enabled at that moment.
void frmTcpConfig::cboGamingInterface_Click() {
    FS_SUB("cboGamingInterface_Click");
    if (registers::editState != registers::editEditing) return;
    struct Defaults {
        int pointsTab;
        int track; // -1: untouched
        int accrueRounding, redeemRounding;
        bool preCheck;
        bool transIds, computaGameOff;
    };
    const int index = cboGamingInterface->currentIndex();
    Defaults d{2, -1, -1, -1, false, false, false};
    if (index == 0 || index == 1) d = {2, 2, -1, -1, false, false, false};
    if (index == 2) d = {0, 1, -1, -1, false, true, false};
    if (index == 5) d = {0, 2, 2, 1, true, false, true};
    const auto put = [](QComboBox* c, int item) {
        if (item >= 0 && c->isEnabled()) c->setCurrentIndex(item);
    };
    put(cboGamingPointsTab, d.pointsTab);
    put(cboMCRTrack, d.track);
    put(cboGamingAccrueRounding, d.accrueRounding);
    put(cboGamingRedeemRounding, d.redeemRounding);
    if (d.preCheck && chkGamingPreCheckPoints->isEnabled()) chkGamingPreCheckPoints->setChecked(true);
    ChangeStateTransIdThings(d.transIds);
    ChangeStateComputaGameThings(!d.computaGameOff);
    txtGamingComputaGameReConvertRate->setEnabled(d.computaGameOff);
    rescalePoints();
}
