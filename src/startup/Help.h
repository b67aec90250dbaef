#pragma once

#include <QString>

#include <functional>

// The program's help: the help file beside the program, opened with the desktop's viewer when it
// exists. The viewer is installed by the GUI side; without one (or without the file) nothing happens.
namespace startup {

inline const QString helpFileName = QStringLiteral("Palquin.HLP");

using HelpViewer = std::function<void(const QString& helpFile)>;
void setHelpViewer(HelpViewer viewer);

void SetAppHelp(quintptr hWndMainWindow);
void QuitHelp();
void ShowContentsTab();

QString appHelpFile(); // empty until SetAppHelp
quintptr helpOwnerWindow();

} // namespace startup
