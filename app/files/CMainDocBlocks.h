// The blocks of the model file that hold settings rather than record lines. Each writer writes the whole
// block, header and end line included; each reader starts after the header line and leaves the end line
// to the main reading loop.
#pragma once

#include <iosfwd>

class CMainDoc;
struct CViewSetting;
class kyModelFileReader;

#define OSTREL_SETTINGS_BLOCK(name)                                                                                    \
    void Write##name(std::ostream& os, const CMainDoc& doc);                                                           \
    void Read##name(kyModelFileReader& in, CMainDoc& doc);

OSTREL_SETTINGS_BLOCK(UnitBlock)             // "[Unit Block]"
OSTREL_SETTINGS_BLOCK(GridBlock)             // "[Grid Block]" (the reader also rebuilds the grid points)
OSTREL_SETTINGS_BLOCK(ConcreteDesignBlock)   // "[Concrete Design Block]"
OSTREL_SETTINGS_BLOCK(SteelDesignBlock)      // "[Steel Design Block]"
OSTREL_SETTINGS_BLOCK(ResponseSpectrumBlock) // "[Response Spectrum Block]"
OSTREL_SETTINGS_BLOCK(MiscellaneousBlock)    // "[Miscellaneous]"
OSTREL_SETTINGS_BLOCK(EnvelopeReportBlock)   // "[ENVELOP_REPORT]"
OSTREL_SETTINGS_BLOCK(ViewSettingBlock)      // "[View_Setting]"
OSTREL_SETTINGS_BLOCK(ReportBlock)           // "[REPORT]"
OSTREL_SETTINGS_BLOCK(CommentBlock)          // "[Comment Block]"
OSTREL_SETTINGS_BLOCK(ColorBlock)            // "[Color Block]"
OSTREL_SETTINGS_BLOCK(ViewImageBlock)        // "[ViewImage Info]"
OSTREL_SETTINGS_BLOCK(SteelCheckBlock)       // "[Steel_BeamColumn_Check Block]"
OSTREL_SETTINGS_BLOCK(SteelDesignCalcBlock)  // "[Steel_BeamColumn_Design Block]"
OSTREL_SETTINGS_BLOCK(ConcreteToolBlock)     // "[Concrete_Tool Block]"
OSTREL_SETTINGS_BLOCK(MeshBlock)             // "[Mesh Block]"
OSTREL_SETTINGS_BLOCK(MeshParameterBlock)    // "[Mesh Parameter Block]"

#undef OSTREL_SETTINGS_BLOCK

// Lines 1 to 8 and the per-case lines of "[View_Setting]", without header and end line.
std::ostream& WriteViewSetting(std::ostream& os, const CViewSetting& vs, double version);
// Reads those lines; counts each in in.m_nLine; throws kyException "input error" when a line cannot be read.
void ReadViewSetting(kyModelFileReader& in, CViewSetting& vs, double version);
