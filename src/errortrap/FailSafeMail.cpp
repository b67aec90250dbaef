/*
 * Mails the error report by composing a MIME message in memory and piping it to the local mail
 * program. The message has two parts: a short note and the report as a base64 attachment. Subject
 * and note are taken from the shared error state, and the subject relies on the report having been
 * built first. Sending blocks the caller until the program ends or a time limit passes.
 */
#include "errortrap/FailSafeMail.h"

#include "base/AnsiText.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/FailSafeLog.h"
#include "errortrap/FailSafeState.h"
#include "errortrap/FailSafeText.h"
#include "platform/Settings.h"

#include <QProcess>

namespace errortrap {

namespace {
constexpr int kStartWaitMs = 10000;
constexpr int kSendWaitMs = 60000;
const QByteArray kBoundary = QByteArrayLiteral("=_error_report_boundary");

// A header value on one line: a recipient or subject must not add header lines of its own.
QByteArray headerValue(const QString& text) {
    QString v = text;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return base::toAnsi(v);
}

// Breaks the base64 text at 76 characters, the MIME limit for a line. 100 bytes encode to 136
// characters and so give lines of 76 and 60.
QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray b64 = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + '\n';
    return out;
}

// The whole setting is used as the program path; arguments written into it are not split off.
QString mailProgram() {
    return platform::setting(QStringLiteral("ErrorReport"), QStringLiteral("MailProgram"),
                             QStringLiteral("/usr/sbin/sendmail"));
}

bool submit(const QByteArray& message) {
    QProcess mail;
    // With -t the program takes the recipients from the message's To header, so none is passed as
    // an argument.
    mail.start(mailProgram(), {QStringLiteral("-t")});
    if (!mail.waitForStarted(kStartWaitMs)) return false;
    mail.write(message);
    // The program reads until end of input; without this close it would keep waiting and run into
    // the time limit.
    mail.closeWriteChannel();
    if (!mail.waitForFinished(kSendWaitMs)) {
        mail.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        mail.waitForFinished();
        return false;
    }
    return mail.exitStatus() == QProcess::NormalExit && mail.exitCode() == 0;
}

} // namespace

QString mailSubject() {
    const HostInfo& h = host();
    return QStringLiteral("Remote Error Report From ") + h.exeName + QStringLiteral(", Ver ") +
           versionWithDatabase() + QStringLiteral(" [Error ") + QString::number(layer().lastErrorNumber) +
           QLatin1Char(']');
}

// Names the first error of the chain, while the subject carries the last one; with chained errors
// the two numbers can differ.
QString mailBody() {
    const ErrorEntry& first = layer().errors[0];
    return QStringLiteral("Kelvoran Remote Error Logging reports error ") +
           QString::number(first.errorNumber) + QStringLiteral(" (") + first.description +
           QStringLiteral(")") + QStringLiteral(" occurred in ") + host().exeName +
           QStringLiteral(". The attached log file has complete details.");
}

QByteArray mailMessage(const QString& recipient, const QString& subject, const QString& body,
                       const QString& attachmentName, const QByteArray& attachment) {
    // The name is placed between double quotes in two headers, so a quote inside it would end the
    // value early.
    const QByteArray name = headerValue(attachmentName).replace('"', ' ');
    QByteArray m;
    m += "To: " + headerValue(recipient) + '\n';
    m += "Subject: " + headerValue(subject) + '\n';
    m += "MIME-Version: 1.0\n";
    // The empty line after a header block separates it from its content, here and in both parts.
    m += "Content-Type: multipart/mixed; boundary=\"" + kBoundary + "\"\n\n";
    m += "--" + kBoundary + '\n';
    m += "Content-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: 8bit\n\n";
    m += base::toAnsi(body) + '\n';
    m += "--" + kBoundary + '\n';
    m += "Content-Type: text/plain; charset=windows-1252; name=\"" + name + "\"\n";
    m += "Content-Disposition: attachment; filename=\"" + name + "\"\n";
    m += "Content-Transfer-Encoding: base64\n\n";
    m += base64Lines(attachment);
    // The trailing "--" marks the end of the last part.
    m += "--" + kBoundary + "--\n";
    return m;
}

bool fsMailErrorReport() {
    // The report goes into the message as the error log would take it, straight from memory: a
    // temporary folder that is full or cannot be written neither shortens the attachment nor stops the
    // mail.
    const QByteArray report = base::toAnsi(errorReportText());
    return submit(mailMessage(layer().settings.mailAddress, mailSubject(), mailBody(),
                              host().exeName + QStringLiteral("error.log"), report));
}

} // namespace errortrap
