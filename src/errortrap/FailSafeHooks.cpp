/*
 * Keeps one shared set of callbacks through which the error layer reaches the link, the database
 * and the gui without depending on them. The upper layers register through the setters, and the
 * layer calls the matching functions. A hook that was not set yields a neutral result, so errors
 * can be reported before start-up has registered anything.
 */
#include "errortrap/FailSafeHooks.h"

namespace errortrap {

namespace {
struct Hooks {
    CommsTraceWriter commsTrace;
    std::function<long()> databaseVersion;
    ScreenInfoProvider screen;
    std::function<void(bool)> busyPointer;
    std::function<void(bool)> forms;
    // Not owned: nothing here deletes the host, so it must outlive its registration or be replaced
    // with nullptr first.
    ErrorDialogHost* dialog = nullptr;
};
// Built on the first call, so a setter may run at any point of start-up.
Hooks& hooks() {
    static Hooks h;
    return h;
}
} // namespace

void setCommsTraceWriter(CommsTraceWriter writer) {
    hooks().commsTrace = std::move(writer);
}
void writeCommsTrace(QTextStream& out) {
    if (hooks().commsTrace) hooks().commsTrace(out);
}

void setDatabaseVersionReader(std::function<long()> reader) {
    hooks().databaseVersion = std::move(reader);
}
long databaseVersion() {
    return hooks().databaseVersion ? hooks().databaseVersion() : 0;
}

void setScreenInfoProvider(ScreenInfoProvider provider) {
    hooks().screen = std::move(provider);
}
std::optional<ScreenInfo> screenInfo() {
    return hooks().screen ? hooks().screen() : std::nullopt;
}

void setBusyPointer(std::function<void(bool)> pointer) {
    hooks().busyPointer = std::move(pointer);
}
void showBusyPointer(bool busy) {
    if (hooks().busyPointer) hooks().busyPointer(busy);
}

void setFormsEnabler(std::function<void(bool)> enabler) {
    hooks().forms = std::move(enabler);
}
void enableForms(bool enable) {
    if (hooks().forms) hooks().forms(enable);
}

void setErrorDialogHost(ErrorDialogHost* host) {
    hooks().dialog = host;
}
ErrorDialogHost* errorDialogHost() {
    return hooks().dialog;
}

} // namespace errortrap

namespace errortrap {
int fsShowErrorDialog() {
    return errorDialogHost() ? errorDialogHost()->showErrorDialog() : 0;
}
} // namespace errortrap
