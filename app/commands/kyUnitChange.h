// A new unit system for the model: its data converted where asked, the views' graphic scales kept to the
// same drawn sizes, and the results cleared when numbers now mean another unit.
#pragma once

#include "tools/kyUnit.h"

class CMainDoc;
struct CViewSetting;

// The graphic scales of a view after its model changed by the conversion factors of GetConversionFactors.
void ScaleGraphicScales(CViewSetting& view, const double factors[kUnitCategoryCount]);

// Makes `next` the document's unit system. Unless `mayConvert` is false (a locked model), the categories whose
// convert flag is set have their values converted. Then an undo checkpoint, the modified flag and every view
// redrawn. The results are cleared when a convert flag changed or a unit changed without conversion; true then.
// A unit index outside its category throws kyException before anything changes.
bool ChangeModelUnits(CMainDoc& doc, const kyUnit& next, bool mayConvert);
