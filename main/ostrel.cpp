// The program. A command-line batch run comes before anything else and needs no display.
#include <string>

#include "app/shell/CMainAppCore.h"
#include "gui/CMainApp.h"

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }

    CMainAppCore app;
    if (app.RunCommandLineBatch(commandLine))
        return static_cast<unsigned char>(app.m_nExitCode); // -1, -2, -3 reach the shell as 255, 254, 253

    // Only now, with no batch run asked for, does the toolkit see the command line or the display.
    return RunInteractiveProgram(argc, argv);
}
