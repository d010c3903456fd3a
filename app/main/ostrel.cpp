// The program. A command-line batch run comes before anything else and needs no display.
#include <cstdio>
#include <string>

#include "CMainApp.h"

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }

    CMainApp app;
    if (app.RunCommandLineBatch(commandLine))
        return static_cast<unsigned char>(app.m_nExitCode); // -1, -2, -3 reach the shell as 255, 254, 253

    std::fputs("usage: ostrel /[batch] [/[freq]] /[file] model.kxm\n", stderr);
    std::fputs("ostrel: the interactive program is not built yet; only batch runs are available.\n", stderr);
    return 2;
}
