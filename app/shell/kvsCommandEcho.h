// Commands run from menus, toolbars, keys or typed words are written into the command history by the class
// that owns them, as command routing reaches it: the frame, the active view, its document, the frame's own
// handlers and the application each call EchoCommand with their own class name before their handlers run.
// A row whose reset flag is set also ends any interactive input of the document's views.
#pragma once

#include <string>
#include <vector>

#include "app/shell/CkvsCommandPane.h"

// A model view as the echo reaches it.
class kyEchoView {
public:
    virtual ~kyEchoView() = default;
    virtual int GetMouseMode() const = 0;
    // The command reaches the view before the call returns.
    virtual void SendCommand(int id) = 0;
    // The command reaches the view after the current one has been handled.
    virtual void PostCommand(int id) = 0;
};

// The open model documents and their views, as the window system has them.
class kyEchoWindows {
public:
    virtual ~kyEchoWindows() = default;
    // In template order, then document order.
    virtual std::vector<CMainDoc*> OpenModelDocuments() = 0;
    virtual std::vector<kyEchoView*> ModelViewsOf(CMainDoc& doc) = 0;
};

// The view modes that read input from the user (drawing, area loads, diaphragms, pick-assign, distance and
// node picking), which the "command" command ends.
bool IsInteractiveMouseMode(int mode);

// The row that an executed command echoes when routing reaches `owner`, or null: the first entry in key
// order with that identifier, when `owner` is its owner (exactly) and it is not File > Exit. A `code` other
// than 0 or a handler probe is no execution and echoes nothing.
const CommandEntry* FindEchoedCommand(const CkvsCommandPane& pane, const std::string& owner, int id, int code = 0,
                                      bool handlerProbe = false);

// The echo: the history line (the keyword; an empty line for "command"), the prompt reset with the
// "command" command to every view of the document in an interactive mode (sent at once before an
// analysis or design run, so that the modes have ended when the run starts; posted otherwise), and the
// document's last command. True when the command was echoed.
bool EchoCommand(CkvsCommandPane& pane, kyEchoWindows& windows, const std::string& owner, int id, int code = 0,
                 bool handlerProbe = false);
