// PLACEHOLDER
#include "CMainDoc.h"
#include "CMainDocBlocks.h"
#include "kyException.h"
#include "kyModelFileReader.h"
void WriteUnitBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadUnitBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteGridBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadGridBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteConcreteDesignBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadConcreteDesignBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteSteelDesignBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadSteelDesignBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteResponseSpectrumBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadResponseSpectrumBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteMiscellaneousBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadMiscellaneousBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteEnvelopeReportBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadEnvelopeReportBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteReportBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadReportBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteCommentBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadCommentBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteColorBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadColorBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteViewImageBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadViewImageBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteSteelCheckBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadSteelCheckBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteSteelDesignCalcBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadSteelDesignCalcBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteConcreteToolBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadConcreteToolBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteMeshBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadMeshBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
void WriteMeshParameterBlock(std::ostream&, const CMainDoc&) { throw kyException("not built yet"); }
void ReadMeshParameterBlock(kyModelFileReader&, CMainDoc&) { throw kyException("not built yet"); }
