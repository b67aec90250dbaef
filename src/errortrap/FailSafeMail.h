#pragma once

#include <QByteArray>
#include <QString>

// The mailed error report: the report of the error log as an attachment, handed to the local mail
// submission program ([ErrorReport] MailProgram of the site settings, run as "program -t").
namespace errortrap {

QString mailSubject();
QString mailBody();
// The whole message as the mail program reads it on its input: headers, the note, the attachment.
QByteArray mailMessage(const QString& recipient, const QString& subject, const QString& body,
                       const QString& attachmentName, const QByteArray& attachment);

// Mails the report of the error log as its attachment; true when the mail program accepted the message.
bool fsMailErrorReport();

} // namespace errortrap
