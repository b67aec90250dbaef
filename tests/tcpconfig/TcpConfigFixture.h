/*
 * Fills the test database before a test works with the form, drives the form's controls through
 * focus and key events, and reads back what it shows or has stored. Settings travel as maps keyed
 * by column name, both into the table and out of it, while the state of the controls is a map
 * keyed by control name. The input helpers depend on the focus: typing leaves it in the box, and a
 * Tab afterwards moves on from there.
 */
#pragma once

#include "editors/EditorFormFixture.h"
#include "editors/common/gui/EntryFocus.h"
#include "registers/RegSelect.h"
#include "tcpconfig/frmTcpConfig.h"

#include <QLabel>
#include <QTabWidget>
#include <QVariantMap>

// The TCP/IP settings editor on a small register list: 000012 "Bar" with a settings row, 192.168.1.20
// "Till 2" with the settings file in its directory but no row, and 000007, whose directory lacks the file.
struct TcpConfigFixture : EditorFormFixture<frmTcpConfig> {
    TcpConfigFixture() {
        // This variable outlives a test, so a number left by an earlier one could otherwise still
        // be there.
        registers::lastRegisterNumberUsed.clear();
        addRegister(QStringLiteral("000012"), QStringLiteral("Bar"), true);
        addRegister(QStringLiteral("192.168.1.20"), QStringLiteral("Till 2"), true);
        addRegister(QStringLiteral("000007"), QStringLiteral("Back"), false);
        addSettingsRow(QStringLiteral("000012"), fixtureRow());
    }

    static void addRegister(const QString& regno, const QString& name, bool hasTcpFile) {
        exec(QStringLiteral(
                 "INSERT INTO RegisterParameters (RegisterNumber, RegisterName, RegType) VALUES (?, ?, 370)"),
             {regno, name});
        // Each register gets one directory row; number 15 is the settings file and 16 merely
        // another file, so a register without the settings file still has a directory.
        exec(QStringLiteral(
                 "INSERT INTO fds (RegisterNumber, FileNumber, RegType, NumFields, NumRecords, LabelSize) "
                 "VALUES (?, ?, 370, 2, 20, 1)"),
             {regno, hasTcpFile ? 15 : 16});
    }

    // A row as retrieval leaves it, with what loading normalises: a Null column, list values outside
    // their lists and the register's Yes (-1) in GamingPointsCalc.
    static QVariantMap fixtureRow() {
        // RegisterNumber is not among the keys: addSettingsRow binds it itself, and a second one
        // here would name the column twice. A further column needs no change there, since the
        // statement is built from these keys.
        return {
            {"GamingPointsTab", 2},
            {"GamingCountdownTimer", 5},
            {"GamingServerTimeout", 10},
            {"GamingServerRedeemTimeout", QVariant()},
            {"GamingInterface", "1"},
            {"GamingMcrTrack", 2},
            {"UseModem", 1},
            {"GamingModemBaudRate", 7},
            {"Modemretries", 3},
            {"ModemTimeout", 60},
            {"ModemHoldoff", 2},
            {"GamingServerPort", 8080},
            {"EmailRecipient", "desk@shop.example"},
            {"GamingServerAddress", "10.0.0.5"},
            {"GamingSystemID", 4321},
            {"GatewayAddress", "192.168.1.1"},
            {"DNSServerAddress", "192.168.1.2"},
            {"TLogServerAddress", "192.168.1.3"},
            {"SMTPServer", "Mail.Shop.example"},
            {"ISPPassword", "Kx9-secret"},
            {"ISPUserName", "dealer"},
            {"ISPPhoneNumber", "0299998888"},
            {"GamingTransIdLow", 100},
            {"GamingTransIdHigh", 123456},
            {"GamingTransIdCurrent", 500},
            {"GamingAccrueAcc", 4},
            {"GamingAccrueConv", 8200000},
            {"GamingComputaGameReConvertRate", 1000000},
            {"GamingAccrueRounding", 12},
            {"GamingAccrueMinLevel", 1234},
            {"GamingAccrueMaxLevel", 999999},
            {"GamingAccrueMultiple", 0},
            {"GamingRedeemAcc", 99},
            {"GamingRedeemConv", 64100000},
            {"GamingRedeemRounding", 1},
            {"GamingRedeemMinLevel", 1250},
            {"GamingRedeemMaxLevel", 5000},
            {"GamingRedeemMultiple", 25},
            {"TLogSendingEnabled", platform::dao::Yes},
            {"GamingVoidsRedeem", platform::dao::No},
            {"GamingRefundsRedeem", platform::dao::Yes},
            {"GamingManualCardEntryMGR", platform::dao::Yes},
            {"GamingManualCardEntryVOID", platform::dao::No},
            {"GamingPreCheckPoints", platform::dao::Yes},
            {"GamingAllowPPtsOnServerTimeout", QVariant()},
            {"GamingSuppressErrorOnServerTimeout", platform::dao::Yes},
            {"GamingManualCardEntryREG", platform::dao::No},
            {"GamingPPtsOnManualCardEntryREG", platform::dao::Yes},
            {"GamingDisallowPartVisaTend", platform::dao::No},
            {"GamingDisallowPartPPts", platform::dao::Yes},
            {"GamingRestrictPPtsToAccruePoints", platform::dao::No},
            {"GamingRestrictPPtsToOncePerTransaction", platform::dao::Yes},
            {"GamingMemberPriceLevel", 8},
            {"GamingPointsCalc", -1},
            {"GamingCardDigitsToDisplay", 4},
            {"GamingPosnEqualSign", 9},
            {"DateUpdated", "15/12/2026 09:30:00"},
        };
    }

    static void addSettingsRow(const QString& regno, const QVariantMap& row) {
        QStringList columns{QStringLiteral("RegisterNumber")};
        QStringList marks{QStringLiteral("?")};
        // Columns, marks and parameters grow together and must stay in the same order, with the
        // register number first. A map of UseModem 1 and ModemHoldoff 2 gives the columns
        // RegisterNumber, ModemHoldoff, UseModem, since the map is sorted by key, and three
        // question marks.
        platform::dao::Params params{regno};
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            columns << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        // Column names cannot be bound, so the keys go into the statement as they are and must be
        // real columns.
        exec(QStringLiteral("INSERT INTO tblTcpConfig (%1) VALUES (%2)")
                 .arg(columns.join(", "), marks.join(", ")),
             params);
    }

    // The result holds every column of the table, RegisterNumber included, so it has a key that
    // fixtureRow lacks and the two cannot be compared as whole maps.
    static QVariantMap storedRow(const QString& regno = QStringLiteral("000012")) {
        QVariantMap out;
        platform::dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT * FROM tblTcpConfig WHERE RegisterNumber = ?"), {regno});
        for (const QString& name : rs.fieldNames())
            out.insert(name, rs.value(name));
        return out;
    }

    QString label(const char* name) const { return ctl<QLabel>(QString::fromLatin1(name))->text(); }

    // Shows a page of the outer tab strip (0 TCP/IP, 1 Modem, 2 Email, 3 Gaming) and of the inner one
    // (0 Server, 1 Accrue, 2 Redeem, 3 Misc).
    void page(int outer, int inner = -1) const {
        ctl<QTabWidget>(QStringLiteral("SSTabTcp"))->setCurrentIndex(outer);
        // With the default of -1 the inner strip stays where it was; page(3, 1) shows Accrue under
        // Gaming.
        if (inner >= 0) ctl<QTabWidget>(QStringLiteral("SSTabGaming"))->setCurrentIndex(inner);
        QApplication::processEvents();
    }
    // Picks an item as the user does: the combo gets the focus and its current item changes.
    static void pick(QComboBox* c, int index) {
        // The focus comes first so that handlers of the change find the combo focused. Picking the
        // item already current sends no change signal.
        c->setFocus(Qt::MouseFocusReason);
        c->setCurrentIndex(index);
        QApplication::processEvents();
    }
    // Types into a box as the user does: the focus moves into it, its text is replaced.
    static void type(QLineEdit* w, const QString& text) {
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // Focus by mouse does not select the text as Tab does, so it is selected here for
        // Backspace to remove; an empty new text leaves the box cleared.
        w->selectAll();
        QTest::keyClick(w, Qt::Key_Backspace);
        // Key events pass through the box's validator, which setText would skip. The focus stays
        // here, so follow with tab() when the form has to see the box left.
        QTest::keyClicks(w, text);
    }
    static void tab() {
        // Needs a focused widget, such as type or pick leaves behind, because focusWidget is null
        // otherwise.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    QString lastTitle() const {
        return prompts.messages().isEmpty() ? QString() : prompts.messages().last().title;
    }

    // What every data control shows: texts, items and ticks by control name.
    QVariantMap shown() const {
        QVariantMap out;
        // findChildren also returns the inner line edits of compound widgets such as editable
        // combos; the txt prefix keeps those out. Controls on hidden pages are included.
        for (QLineEdit* box : form->findChildren<QLineEdit*>())
            if (box->objectName().startsWith(QLatin1String("txt")))
                out.insert(box->objectName(), box->text());
        for (QComboBox* c : form->findChildren<QComboBox*>())
            out.insert(c->objectName(), c->currentText());
        for (QCheckBox* c : form->findChildren<QCheckBox*>())
            out.insert(c->objectName(), c->isChecked());
        return out;
    }
};
