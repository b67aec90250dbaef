#pragma once

#include "platform/ScriptedPrompter.h"
#include "support/QtPrinters.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>

#include <functional>

// A fresh error layer for one test: the program "Shop" in its own folder, a fixed clock, the
// site settings pointing the mail at a stand-in program, a scripted prompter and an end of
// program that only records its code.
class LayerEnv {
public:
    LayerEnv();
    ~LayerEnv();
    LayerEnv(const LayerEnv&) = delete;
    LayerEnv& operator=(const LayerEnv&) = delete;

    QString programFolder() const;
    QString inProgram(const QString& name) const;
    void writeIni(const QByteArray& text) const; // the error-layer settings file "Shop.INI"
    QByteArray readProgramFile(const QString& name) const;
    // The stand-in mail program writes its arguments to "mail.args" and its input to "mail.out".
    QByteArray mailReceived() const;
    QByteArray mailArguments() const;
    void useMissingMailProgram();

    testsupport::WorkDir work;
    platform::ScriptedPrompter prompter;
    int endedCode = -1;

private:
    void writeSiteSettings(const QString& mailProgram) const;
    platform::ScopedPrompter scoped{&prompter};
    QByteArray previousTmp;
};

inline constexpr char kTestClock[] = "03-04-2026 05:06:07";

// What an event dispatcher does with an error that left a handler: the error layer takes it.
void dispatch(const std::function<void()>& handler);
