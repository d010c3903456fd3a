// The model an analysis or design run works on: the document's input and the results the run reads, copied,
// checked and converted to internal units; it writes the document's log. An analysis numbers the copy's records
// for itself; the document is not touched until HandBack moves the results into it, so a run that throws at
// any step leaves the document, its earlier results too, exactly as it was. A design hands back only its own
// results: the analysis results it read stay in the document with their bits.
#pragma once

#include <memory>

#include "fem/model/CkyStruct.h"

class CkyStruct::kyRunCopy {
public:
    // The copy in the document's units, for the input check; throws, leaving the document as it was, when memory
    // runs out. ToInternalUnits converts it to `internal` (the designs compute in GetDesignUnit()).
    kyRunCopy(CkyStruct& document, kyRunKind kind, const kyUnit& internal = kyUnit());
    ~kyRunCopy();

    kyRunCopy(const kyRunCopy&) = delete;
    kyRunCopy& operator=(const kyRunCopy&) = delete;

    CkyStruct& Model() { return *m_pRun; }

    // The input as a failed check left it (the records it refused marked, settings brought into range) goes to
    // the document, for the user to see and mend; the copy is freed.
    void ReturnCheckedInput();
    // Converts the copy to internal units; throws, changing nothing of the document, on an invalid unit index.
    void ToInternalUnits();

    // Converts the run's results to the document's units and moves them into it, then frees the copy.
    void HandBack();

private:
    CkyStruct& m_Doc;
    kyRunKind m_Kind;
    std::unique_ptr<CkyStruct> m_pRun;
    kyUnit m_UserUnit; // the document's units with every category converted
    kyUnit m_Internal;
    bool m_bConvert = false; // false when the document is held in internal units already
    bool m_bConverted = false;
};
