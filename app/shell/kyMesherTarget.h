// The document whose solver window shows the mesher's lines: the one that ran the last mesh generation, and
// none once that document has closed.
#pragma once

class CkyStruct;

void SetMesherMessageTarget(CkyStruct* model);
void ForgetMesherMessageTarget(const CkyStruct* model);
const CkyStruct* MesherMessageTarget();
// The same document, to send it a line.
CkyStruct* MesherLineTarget();
