#pragma once

#include <QString>

#include <functional>
#include <optional>

class QTextStream;

// What the error layer asks of the layers above it, each set once by the layer that answers: the
// link's comms-record dump, the database's schema version (set at start-up), and the screen, the
// forms and the error dialog of the gui.
namespace errortrap {

// The comms-record dump of the error report; the link subsystem registers the writer of its
// ten lines. With none registered the report carries no comms block.
using CommsTraceWriter = std::function<void(QTextStream&)>;
void setCommsTraceWriter(CommsTraceWriter writer);
void writeCommsTrace(QTextStream& out);

// The working database's schema version for the version texts; 0 until the start-up sets the reader.
void setDatabaseVersionReader(std::function<long()> reader);
long databaseVersion();

struct ScreenInfo {
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    bool mousePresent = false;
};
using ScreenInfoProvider = std::function<std::optional<ScreenInfo>()>;
void setScreenInfoProvider(ScreenInfoProvider provider);
std::optional<ScreenInfo> screenInfo();

// Shows the hourglass over the whole screen (true) and takes it away again (false), while the system
// report is built.
void setBusyPointer(std::function<void(bool busy)> pointer);
void showBusyPointer(bool busy);

// Disables (false) or enables (true) every visible form, for the trace monitor's pause.
void setFormsEnabler(std::function<void(bool enable)> enabler);
void enableForms(bool enable);

// The error dialog. Loading it happens on first use; unload() forgets it.
class ErrorDialogHost {
public:
    virtual ~ErrorDialogHost() = default;
    virtual int showErrorDialog() = 0;                    // the action chosen: 0 Continue, 5 More
    virtual void showSystemInfo(const QString& text) = 0; // the text of its system page
    virtual void unload() = 0;
};
void setErrorDialogHost(ErrorDialogHost* host);
ErrorDialogHost* errorDialogHost();

} // namespace errortrap

namespace errortrap {
// Shows the error dialog for the captured error; 0 (Continue) without a dialog.
int fsShowErrorDialog();
} // namespace errortrap
