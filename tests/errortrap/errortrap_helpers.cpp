#include "errortrap_helpers.h"

#include "base/ProgramNames.h"
#include "errortrap/FailSafeCapture.h"
#include "errortrap/FailSafeHooks.h"
#include "errortrap/FailSafeLayer.h"
#include "errortrap/Redact.h"
#include "platform/EndProgram.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>

// The old TMPDIR is taken in the initializer list, before the body overwrites it.
LayerEnv::LayerEnv() : previousTmp(qgetenv("TMPDIR")) {
    QDir(work.path()).mkpath(QStringLiteral("prog"));
    QDir(work.path()).mkpath(QStringLiteral("tmp"));
    qputenv("TMPDIR", work.file(QStringLiteral("tmp")).toLocal8Bit());

    const QString script = work.file(QStringLiteral("fakemail.sh"));
    // The script finds its folder from its own path, so both output files land in the work
    // directory whatever the current directory is. It prints one argument per line: a lone "-t"
    // reads back as "-t\n".
    work.write(QStringLiteral("fakemail.sh"), "#!/bin/sh\n"
                                              "dir=$(dirname \"$0\")\n"
                                              "printf '%s\\n' \"$@\" > \"$dir/mail.args\"\n"
                                              "cat > \"$dir/mail.out\"\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeSiteSettings(script);

    errortrap::resetLayerForTests();
    errortrap::HostInfo& h = errortrap::host();
    h.programFolder = programFolder();
    h.exeName = QStringLiteral("Shop");
    h.commandLine = QStringLiteral("-x");
    h.title = QStringLiteral("Shop");
    h.monitorName = work.file(QStringLiteral("no-monitor"));
    h.major = 2;
    h.minor = 5;
    h.revision = 31;
    // Reports print this month first: 4 March 2026 becomes "03-04-2026 05:06:07", the text of
    // kTestClock.
    h.now = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
    errortrap::setDatabaseVersionReader([] { return 38L; });
    errortrap::setCommsTraceWriter({});
    errortrap::setScreenInfoProvider({});
    errortrap::setFormsEnabler({});
    errortrap::setBusyPointer({});
    errortrap::clearSecrets();
    base::bMainLoaded = true;
    base::programShortName = QStringLiteral("Shop");
    platform::EndProgram::reset();
    // The handler holds this object's address, so the destructor has to remove it. An endedCode
    // still at -1 means that it was not called.
    platform::EndProgram::setHandler([this](int code) { endedCode = code; });
}

LayerEnv::~LayerEnv() {
    errortrap::resetLayerForTests();
    errortrap::setDatabaseVersionReader({});
    errortrap::setCommsTraceWriter({});
    errortrap::setScreenInfoProvider({});
    errortrap::setFormsEnabler({});
    errortrap::setBusyPointer({});
    errortrap::clearSecrets();
    platform::EndProgram::setHandler({});
    platform::EndProgram::reset();
    platform::setSettingsPath({});
    base::bMainLoaded = false;
    base::programShortName.clear();
    qputenv("TMPDIR", previousTmp);
}

void LayerEnv::writeSiteSettings(const QString& mailProgram) const {
    work.write(QStringLiteral("settings.ini"),
               "[ErrorReport]\nSupportRecipient=support@test.example\nMailProgram=" +
                   mailProgram.toLocal8Bit() + "\n");
    platform::setSettingsPath(work.file(QStringLiteral("settings.ini")));
}

QString LayerEnv::programFolder() const {
    return work.file(QStringLiteral("prog"));
}
QString LayerEnv::inProgram(const QString& name) const {
    return programFolder() + QLatin1Char('/') + name;
}

void LayerEnv::writeIni(const QByteArray& text) const {
    work.write(QStringLiteral("prog/Shop.INI"), text);
}

QByteArray LayerEnv::readProgramFile(const QString& name) const {
    return work.read(QStringLiteral("prog/") + name);
}

QByteArray LayerEnv::mailReceived() const {
    return work.read(QStringLiteral("mail.out"));
}
QByteArray LayerEnv::mailArguments() const {
    return work.read(QStringLiteral("mail.args"));
}

// Rewrites the whole settings file with a path at which nothing was created, so starting the mail
// program fails.
void LayerEnv::useMissingMailProgram() {
    writeSiteSettings(work.file(QStringLiteral("no-such-mailer")));
}

void dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        // std::current_exception gives the error only while it is being handled, so this call has
        // to stay inside the catch block.
        errortrap::fsHandleException(std::current_exception());
    }
}
