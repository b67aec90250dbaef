#pragma once

#include <QObject>
#include <QString>
#include <QTime>

// The communications results window's contents: one row per register operation of a run, the
// started line, the headings, and the reason texts of the link's last-error codes.
namespace comms {

// Program-wide state of a run's results (one GUI thread).
inline QString operationWord;    // "Sending", "Retrieving", "Export", "Converting"
inline QString commsStartTime;   // hh:mm:ss of the run's start
inline bool bCommsError = false; // a failure row was written during the run

QString formatResultRow(const QTime& now, const QString& ecr, const QString& operation, bool ok,
                        const QString& reason);
QString formatStartedLine(const QString& startTime);
// A row of the run itself, with no register and no result: the transaction-id answer, "Finished".
QString formatRunRow(const QTime& now, const QString& operation, const QString& comment);
// The closing row of a run: the time, the empty register, operation and status columns, "Finished".
QString formatFinishedLine(const QTime& now);
QString resultHeadings(const QString& word);
QString resultNote(const QString& word, const QString& displayName);

// The reason text of a last-error code (code 46 is built from the number and place kept with it).
QString errorReasonText(int code, const QString& errorNumber, const QString& errorPlace);
QString GetErrorReason(const QString& doing, bool commsLogOnly);

// The reasons the runs give in place of a code's text.
inline const QString reasonUserAborted = QStringLiteral("User Aborted");
inline const QString reasonNoFds =
    QStringLiteral("Not Supported (No FDS)"); // errNoFdsEntry, errNotSupportedByEcr
inline const QString reasonPluFileSetup = QStringLiteral("PLU file incorrectly setup"); // errPluFileSetup

// The results window as the program sees it: loaded or not, its caption and its text. The form
// (frmCommsResult) shows this model; logic only ever talks to the model.
class CommsResultWindow : public QObject {
    Q_OBJECT
public:
    static CommsResultWindow& instance();

    bool isLoaded() const { return loaded; } // resultsWindowOpen
    bool isShown() const { return shown; }
    QString caption() const { return windowCaption; }
    QString headings() const { return headingText; }
    QString note() const { return noteText; }
    QString text() const { return resultText; }

    void setCaption(const QString& caption);
    void load();                      // the window's load: headings, note, started line
    void show();                      // load when needed, then show
    void unload();                    // closed by the user, by its Ok button, or by the next run
    void append(const QString& line); // a line and CR LF (loads the window, unshown, when needed)

signals:
    void changed();
    void showRequested();
    void unloaded();

private:
    bool loaded = false;
    bool shown = false;
    QString windowCaption;
    QString headingText;
    QString noteText;
    QString resultText;
};

// Writes one result row; a success row only while the window is loaded. On return failReason
// holds the reason that was written.
void RefreshCommsResult(const QString& ecr, const QString& operation, bool result, QString& failReason,
                        bool operationRequiresReset = false);

} // namespace comms
