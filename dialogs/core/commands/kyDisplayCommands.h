// The model view's commands that choose which results and loads it shows: shear and moment diagrams, the
// concrete member envelope, contours, annotations, the deflected shape, mode shapes, load diagrams and the
// two fast toggles. Each copies the view's settings into its dialog and takes them back on OK; the shear and
// moment and the load diagram dialogs preview through Apply, and Cancel after Apply gives the view back the
// settings it had before the dialog.
#pragma once

#include <string>

class CMainViewCore;
class kyFormModel;

class kyDisplayCommandHost {
public:
    virtual ~kyDisplayCommandHost() = default;
    // The form's dialog, modally: kyIDOK or kyIDCANCEL.
    virtual int ShowForm(kyFormModel& form) = 0;
    // The view painted again, with its load combination box.
    virtual void Repaint() = 0;
    // An OK box; the program's host by default.
    virtual void Message(const std::string& text);
};

bool IsDisplayCommand(int commandId);
// Runs the command on the view; false when the id is none of these.
bool RunDisplayCommand(int commandId, CMainViewCore& view, kyDisplayCommandHost& host);
// The check mark of the command's menu item: -1 none, else 0 or 1.
int DisplayCommandCheck(int commandId, const CMainViewCore& view);
