// The Settings menu's units, colours and unit converter, and the drawing grid: each opens its dialog through the host
// and, on OK, stores what it edited in the document (and in the profile when asked).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/kyCommandRegistry.h"

class CMainDoc;
class kyFormModel;
class kyUnitsModel;
class kyColorDataModel;

// What the commands need of the program: the wx program shows its dialogs, tests script the models.
class kySettingsCommandHost {
public:
    virtual ~kySettingsCommandHost() = default;
    // Modal: kyIDOK or kyIDCANCEL.
    virtual int ShowForm(kyFormModel& form) = 0;
    virtual int ShowUnits(kyUnitsModel& model) = 0;
    virtual int ShowColors(kyColorDataModel& model) = 0;
    // An OK box; the program's host by default.
    virtual void Message(const std::string& text);
};

// Settings > Units & Precisions.
void RunUnitsCommand(CMainDoc& doc, kySettingsCommandHost& host);
// Settings > Colors.
void RunColorsCommand(CMainDoc& doc, kySettingsCommandHost& host);
// Geometry > Drawing Grid: the grid's spans, origin and rotation in the rectangular frame form; kept in the
// profile for new models when "Preferences"/"SaveDrawingGrid" is on. Spans that give no grid are said and
// change nothing.
void RunDrawingGridCommand(CMainDoc& doc, kySettingsCommandHost& host);
// Settings > Tools > Unit Conversion: the converter alone.
void RunUnitConversionCommand(kySettingsCommandHost& host);

void AddSettingsCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySettingsCommandHost>()> host);
