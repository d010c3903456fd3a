// PLACEHOLDER
#include "CMainDoc.h"
#include "CMainDocBlocks.h"
#include "kyException.h"
#include "kyModelFileReader.h"
void WriteViewSettingBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadViewSettingBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
std::ostream& WriteViewSetting(std::ostream&, const CViewSetting&, double) { throw kyException("not built yet"); }
void ReadViewSetting(kyModelFileReader&, CViewSetting&, double) { throw kyException("not built yet"); }
