// The settings blocks of the model file: everything the document keeps that is not a record table.
// Lines end with CR LF whatever the platform; every value is followed by one blank and then by the
// block's reserved tail. Readers take each line whole through the file reader's line stream, so a bad
// value is found on its own line, and every count is checked before anything is sized by it.
#include <algorithm>
#include <cstdlib>
#include <istream>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/files/CMainDocBlocks.h"
#include "app/files/kyModelFileReader.h"
#include "app/shell/CMainDoc.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// The stream has to be in binary mode: a text-mode stream on Windows expands the LF again, and
// lines would end in CR CR LF.
constexpr const char* kEol = "\r\n";

// Text field sizes, in characters.
constexpr std::size_t kInfoChars = 80; // model name, company, engineer(s)
constexpr std::size_t kDescriptionChars = 1020;
// Counted in characters, not bytes, as are the other field sizes. A text of 255 characters outside
// ASCII takes more than 255 bytes, which is why FitLine still checks the byte length afterwards.
constexpr std::size_t kCommentChars = 255;
// Stands for no limit on characters. On writing, FitLine still holds such a text to kMaxLine
// bytes.
constexpr std::size_t kAnyChars = std::numeric_limits<std::size_t>::max();

// Builds a reserved tail with a blank before each zero, so Zeros(2) is " 0 0". As the last value
// already has its own blank, two blanks separate the values from the tail. A count of zero or less
// gives an empty string, or one blank with finalBlank.
std::string Zeros(int n, bool finalBlank = false)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " 0";
    if (finalBlank)
        s += ' ';
    return s;
}

const std::string kTail20 = Zeros(20);
const std::string kTail11 = Zeros(11);

// A negative int goes out as its unsigned counterpart: with 32-bit ints, -1 is written as
// 4294967295. Such a field has to be read back through an unsigned as well, because extracting
// that number into an int overflows and fails.
unsigned AsUnsigned(int v)
{
    return static_cast<unsigned>(v);
}

// The values, each followed by one blank, then the tail and the line end.
template <class... T> void WriteLine(std::ostream& os, const std::string& tail, const T&... values)
{
    ((os << values << ' '), ...);
    // With the values 1 and 2.5 and two reserved zeros the line is "1 2.5  0 0". The number of
    // digits of a double is whatever precision the caller has set on the stream; nothing here sets
    // it.
    os << tail << kEol;
}

// Puts a whole container on one line. The number of elements is not written, so the reader must
// have a container of the same size.
template <class Range> void WriteRangeLine(std::ostream& os, const Range& values, const std::string& tail)
{
    for (const auto& v : values)
        os << v << ' ';
    os << tail << kEol;
}

// Keeps whole UTF-8 sequences within the longest line the reader takes.
std::string FitLine(std::string text)
{
    std::size_t n = text.size();
    if (n <= kyModelFileReader::kMaxLine)
        return text;
    n = kyModelFileReader::kMaxLine;
    // Since the text is longer than kMaxLine, text[n] is the first byte to be dropped. While it is
    // a continuation byte (10xxxxxx) the cut lies inside a character, so it moves back to the lead
    // byte and drops the character whole. A three-byte character starting at kMaxLine - 1 moves
    // the cut back by one.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.resize(n);
    return text;
}

// A free text on its own line, cut to what the reader keeps of it. A line break inside it would split
// the file's lines, so it becomes a blank; a line longer than the reader takes would make the file unreadable.
void WriteTextLine(std::ostream& os, std::string_view text, std::size_t maxChars)
{
    // The character limit comes first and the byte limit second. The replacement below swaps one
    // byte for one byte, so the line keeps its length; a CR LF pair inside the text becomes two
    // blanks.
    std::string line = FitLine(cut_text(text, maxChars));
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    os << line << kEol;
}

// Closes a block with its header repeated, for example "End [Unit Block]". The Read functions
// below take neither the header line nor this one, so their callers have to deal with both.
void WriteEnd(std::ostream& os, const char* header)
{
    os << "End " << header << kEol;
}

// Reads an unsigned field of the file into an int member.
struct UnsignedField {
    // A reference, so a temporary UnsignedField in a ReadLine call writes straight into the
    // document member. It must not outlive that member.
    int& value;
};
std::istream& operator>>(std::istream& is, UnsignedField f)
{
    unsigned u = 0;
    // The member is assigned only after a successful read and otherwise keeps its value. The cast
    // undoes AsUnsigned: 4294967295 becomes -1 again.
    if (is >> u)
        f.value = static_cast<int>(u);
    return is;
}

// The next line into the values given; "input error" when one cannot be read.
template <class... T> void ReadLine(kyModelFileReader& in, T&&... values)
{
    // Fetches the line that Stream() then reads from. Values are extracted directly into the
    // caller's variables, so when a later one fails the earlier ones have already changed. A
    // stream that has failed stays failed, which lets one check after the last value cover them
    // all. The reserved tail is left unread; a value appended to a call would pick up the tail's
    // first 0 from existing files.
    in.RequireLine();
    std::istream& ls = in.Stream();
    ((ls >> values), ...);
    in.CheckLine();
}

// Takes as many values as the container already holds; the file does not give the number. It must
// have its final size before the call.
template <class Range> void ReadRangeLine(kyModelFileReader& in, Range& values)
{
    in.RequireLine();
    for (auto& v : values)
        in.Stream() >> v;
    in.CheckLine();
}

std::string ReadTextLine(kyModelFileReader& in, std::size_t maxChars)
{
    in.RequireLine();
    // Converted to UTF-8 before the cut, because the limit counts characters and the bytes of the
    // file may be in another encoding.
    return cut_text(file_text_to_utf8(in.Line()), maxChars);
}

void WriteSteelLoads(std::ostream& os, const std::vector<kySteelLoad>& loads)
{
    // The count has a line of its own, followed by one line for each load. An empty list is just
    // the line "0 ".
    os << loads.size() << ' ' << kEol;
    for (const kySteelLoad& l : loads)
        WriteLine(os, kTail11, l.Pu, l.Mux, l.Muy, l.Vux, l.Vuy, l.Cmx, l.Cmy);
}

void ReadSteelLoads(kyModelFileReader& in, std::vector<kySteelLoad>& loads)
{
    const int n = in.ReadCountLine();
    // The block holds the calculator's whole input: rows of an earlier model are not kept beside it.
    loads.clear();
    // The cast would turn a negative count into a huge size, so this relies on ReadCountLine
    // having checked it.
    loads.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        kySteelLoad l(-1);
        ReadLine(in, l.Pu, l.Mux, l.Muy, l.Vux, l.Vuy, l.Cmx, l.Cmy);
        loads.push_back(l);
    }
}

// Shared by the steel check and steel design blocks. The order of these eleven values is the file
// format: a change here alters both blocks and must be repeated in ReadSteelMember.
void WriteSteelMember(std::ostream& os, const kySteelMemberInput& m)
{
    WriteLine(os, kTail11, m.length, m.Lux, m.Kx, m.Luy, m.Ky, m.Luz, m.Kz, m.Cb, m.connectorDistance, m.Fy, m.Lb);
}

void ReadSteelMember(kyModelFileReader& in, kySteelMemberInput& m)
{
    ReadLine(in, m.length, m.Lux, m.Kx, m.Luy, m.Ky, m.Luz, m.Kz, m.Cb, m.connectorDistance, m.Fy, m.Lb);
}

void WriteNameList(std::ostream& os, const std::vector<std::string>& names)
{
    os << names.size() << ' ' << kEol;
    // A name has a line to itself, so it may contain blanks, which a value on a shared line could
    // not.
    for (const std::string& n : names)
        WriteTextLine(os, n, kLabelChars);
}

void ReadNameList(kyModelFileReader& in, std::vector<std::string>& names)
{
    const int n = in.ReadCountLine();
    // The list in the file replaces the one held. A count of zero leaves it empty.
    names.clear();
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        names.push_back(ReadTextLine(in, kLabelChars));
}

// Holes and trees share their layout.
template <class Loop> void WriteMeshLoop(std::ostream& os, const Loop& loop)
{
    // Writes a single loop; the caller writes the count in front. The reading side differs, as
    // ReadMeshLoops takes the count and the loops together.
    WriteTextLine(os, loop.label, kLabelChars);
    WriteLine(os, Zeros(11, true), loop.number, loop.reserved);
    WriteNameList(os, loop.curves);
}

template <class Loop> void ReadMeshLoops(kyModelFileReader& in, std::map<int, Loop>& loops)
{
    // A loop takes at least three lines: its label, its numbers and the count of its curves. The
    // count is checked against that minimum.
    const int n = in.ReadCountLine(3);
    for (int i = 0; i < n; ++i) {
        Loop loop(-1);
        loop.label = ReadTextLine(in, kLabelChars);
        ReadLine(in, loop.number, loop.reserved);
        ReadNameList(in, loop.curves);
        // The map key is not stored in the file but taken from the loop's own number. The
        // subscript is worked out before the contents are moved, so the number is still intact. If
        // two loops carry the same number, the later one replaces the earlier.
        loops[loop.number] = std::move(loop);
    }
}

} // namespace

// [Unit Block]

void WriteUnitBlock(std::ostream& os, const CMainDoc& doc)
{
    static const std::string tail = Zeros(10, true);
    os << "[Unit Block]" << kEol;
    // The three lines carry no names or counts, so their order here and in ReadUnitBlock is all
    // that tells them apart.
    WriteRangeLine(os, doc.m_Unit.unitIndex, tail);
    WriteRangeLine(os, doc.m_Unit.precision, tail);
    WriteRangeLine(os, doc.m_Unit.convert, tail);
    WriteEnd(os, "[Unit Block]");
}

void ReadUnitBlock(kyModelFileReader& in, CMainDoc& doc)
{
    ReadRangeLine(in, doc.m_Unit.unitIndex);
    ReadRangeLine(in, doc.m_Unit.precision);
    ReadRangeLine(in, doc.m_Unit.convert);
}

// [Grid Block]

void WriteGridBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[Grid Block]" << kEol;
    // A span is free text and may contain blanks, hence a line for each. The number of spans is
    // fixed by the document and not written.
    for (const std::string& span : doc.m_strGridSpan)
        WriteTextLine(os, span, kAnyChars);
    WriteLine(os, Zeros(8), doc.m_GridOrigin.x, doc.m_GridOrigin.y, doc.m_GridOrigin.z, doc.m_nGridAxis,
              doc.m_dGridAngle);
    WriteEnd(os, "[Grid Block]");
}

void ReadGridBlock(kyModelFileReader& in, CMainDoc& doc)
{
    for (std::string& span : doc.m_strGridSpan)
        span = ReadTextLine(in, kAnyChars);
    ReadLine(in, doc.m_GridOrigin.x, doc.m_GridOrigin.y, doc.m_GridOrigin.z, doc.m_nGridAxis, doc.m_dGridAngle);
    // Has to wait until the spans, origin, axis and angle have been read, as it would otherwise
    // run with the values the document held before.
    doc.GenerateGridPoints();
}

// [Concrete Design Block]

void WriteConcreteDesignBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[Concrete Design Block]" << kEol;
    // Twenty values on one line, then twenty reserved zeros. ReadConcreteDesignBlock takes them
    // one at a time without names, so a value added or moved here must be added or moved there at
    // the same position.
    WriteLine(os, kTail20, doc.m_nBarDatabase, doc.m_nAciEdition, doc.m_nRcStoredValue, doc.m_nCurrentBmRcCrit,
              doc.m_nCurrentColRcCrit, doc.m_nCurrentPlateRcCrit, AsUnsigned(doc.m_nBiaxialSteps),
              AsUnsigned(doc.m_nNeutralAxisSteps), AsUnsigned(doc.m_nAxialSteps), doc.m_bExcludeDisplacedConcrete,
              doc.m_dColumnMinRatio, doc.m_dColumnMaxRatio, doc.m_nSustainedComb, doc.m_bRcCmOne,
              doc.m_bIgnoreShearCompression, doc.m_bRcColumnEndsOnly, doc.m_bMinimumMoment, doc.m_dSlabBottomMinRatio,
              doc.m_dSlabTopMinRatio, doc.m_bAutoSupportWidths);
    WriteEnd(os, "[Concrete Design Block]");
}

void ReadConcreteDesignBlock(kyModelFileReader& in, CMainDoc& doc)
{
    // Whitespace-separated values of the file itself, wherever the lines break.
    in.ReadFromFile(doc.m_nBarDatabase);
    in.ReadFromFile(doc.m_nAciEdition);
    in.ReadFromFile(doc.m_nRcStoredValue);
    in.ReadFromFile(doc.m_nCurrentBmRcCrit);
    in.ReadFromFile(doc.m_nCurrentColRcCrit);
    in.ReadFromFile(doc.m_nCurrentPlateRcCrit);
    // These three were written through AsUnsigned, so they pass through an unsigned on the way
    // back. The order of the pointers is the order of the values in the file.
    for (int* steps : {&doc.m_nBiaxialSteps, &doc.m_nNeutralAxisSteps, &doc.m_nAxialSteps}) {
        unsigned u = 0;
        in.ReadFromFile(u);
        *steps = static_cast<int>(u);
    }
    in.ReadFromFile(doc.m_bExcludeDisplacedConcrete);
    in.ReadFromFile(doc.m_dColumnMinRatio);
    in.ReadFromFile(doc.m_dColumnMaxRatio);
    in.ReadFromFile(doc.m_nSustainedComb);
    in.ReadFromFile(doc.m_bRcCmOne);
    in.ReadFromFile(doc.m_bIgnoreShearCompression);
    in.ReadFromFile(doc.m_bRcColumnEndsOnly);
    in.ReadFromFile(doc.m_bMinimumMoment);
    in.ReadFromFile(doc.m_dSlabBottomMinRatio);
    in.ReadFromFile(doc.m_dSlabTopMinRatio);
    in.ReadFromFile(doc.m_bAutoSupportWidths);
}

// [Steel Design Block]

void WriteSteelDesignBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[Steel Design Block]" << kEol;
    // Written as one line but read value by value from the file, as with the concrete settings, so
    // the sequence of the twelve values must agree with the reader's.
    WriteLine(os, kTail20, doc.m_nSteelCode, doc.m_bSteelCmOne, doc.m_bSteelColumnEndsOnly, doc.m_dConnectorDistance,
              doc.m_nCurrentSteelCrit, doc.m_bConsiderB1, doc.m_nMaxCandidates, doc.m_dTotalDeflectionRatio,
              doc.m_dLiveDeflectionRatio, doc.m_bDirectDesign, doc.m_bPoolSectionsOnly, doc.m_bAdjustDeflectionRatios);
    WriteEnd(os, "[Steel Design Block]");
}

void ReadSteelDesignBlock(kyModelFileReader& in, CMainDoc& doc)
{
    in.ReadFromFile(doc.m_nSteelCode);
    in.ReadFromFile(doc.m_bSteelCmOne);
    in.ReadFromFile(doc.m_bSteelColumnEndsOnly);
    in.ReadFromFile(doc.m_dConnectorDistance);
    in.ReadFromFile(doc.m_nCurrentSteelCrit);
    in.ReadFromFile(doc.m_bConsiderB1);
    in.ReadFromFile(doc.m_nMaxCandidates);
    in.ReadFromFile(doc.m_dTotalDeflectionRatio);
    in.ReadFromFile(doc.m_dLiveDeflectionRatio);
    in.ReadFromFile(doc.m_bDirectDesign);
    in.ReadFromFile(doc.m_bPoolSectionsOnly);
    in.ReadFromFile(doc.m_bAdjustDeflectionRatios);
}

// [Response Spectrum Block]

void WriteResponseSpectrumBlock(std::ostream& os, const CMainDoc& doc)
{
    static const std::string pointTail = Zeros(6);
    os << "[Response Spectrum Block]" << kEol;
    WriteLine(os, kTail20, doc.m_nSpectrumIndex[0], doc.m_nSpectrumIndex[1], doc.m_nSpectrumIndex[2],
              doc.m_bDominantModeSign, doc.m_dDamping, doc.m_nModalCombination, doc.m_dDirectionFactor[0],
              doc.m_dDirectionFactor[1], doc.m_dDirectionFactor[2]);
    // The number of spectra is not written; the reader fills the same fixed set in the same order.
    // A spectrum without points still takes its label line and its flag and count line.
    for (const kySpectrum& s : doc.m_Spectra) {
        WriteTextLine(os, s.label, kLabelChars);
        // The flag and the number of points share one line and have no tail. That is why the
        // reader cannot use ReadCountLine here.
        WriteLine(os, "", s.generated, s.points.size());
        for (const kySpectrumDataPoint& p : s.points)
            WriteLine(os, pointTail, p.period, p.acceleration);
    }
    WriteEnd(os, "[Response Spectrum Block]");
}

void ReadResponseSpectrumBlock(kyModelFileReader& in, CMainDoc& doc)
{
    ReadLine(in, doc.m_nSpectrumIndex[0], doc.m_nSpectrumIndex[1], doc.m_nSpectrumIndex[2], doc.m_bDominantModeSign,
             doc.m_dDamping, doc.m_nModalCombination, doc.m_dDirectionFactor[0], doc.m_dDirectionFactor[1],
             doc.m_dDirectionFactor[2]);
    for (kySpectrum& s : doc.m_Spectra) {
        s.label = ReadTextLine(in, kLabelChars);
        in.RequireLine();
        in.Stream() >> s.generated;
        in.CheckLine();
        // ReadCount continues on the line that gave the flag, where the writer put the count.
        // ReadCountLine would go on to the next line and take the first point for the count.
        const int n = in.ReadCount();
        // Points of a previous model go, so the spectrum holds exactly the n points of the file.
        s.points.clear();
        s.points.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            kySpectrumDataPoint p;
            ReadLine(in, p.period, p.acceleration);
            s.points.push_back(p);
        }
    }
}

// [Miscellaneous]

void WriteMiscellaneousBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[Miscellaneous]" << kEol;
    // The first of two value lines, with 25 values. The fields wrapped in AsUnsigned must be the
    // ones wrapped in UnsignedField in the reader, or a negative value would not come back.
    WriteLine(os, kTail20, doc.m_nModelType, doc.m_bShowSelected, doc.m_dTolerance, AsUnsigned(doc.m_nUndoLevels),
              doc.m_nStressLocation, doc.m_dRoundOff, doc.m_nCurrentLoadCase, doc.m_bSaveResults, doc.m_bLocked,
              doc.m_nSelfWeightCase, doc.m_nGravityAxis, doc.m_dSelfWeightFactor, doc.m_nSolver,
              AsUnsigned(doc.m_nStoredValue2), AsUnsigned(doc.m_nStoredValue1), doc.m_nCurrentMaterial,
              doc.m_nCurrentSection, doc.m_nCurrentThickness, doc.m_nFrequencyComb,
              AsUnsigned(doc.m_nMaxSubspaceIterations), AsUnsigned(doc.m_nIterationVectors), doc.m_bLoadsToMasses,
              doc.m_dDrillingFactor, doc.m_dDiaphragmFactor, doc.m_bZVertical);
    WriteLine(os, kTail20, doc.m_bShearDeformation, doc.m_nMemberSegments, doc.m_bKirchhoffPlate, doc.m_nMaxIterations,
              doc.m_dAxialTolerance, doc.m_nStressAveraging, doc.m_nModes, doc.m_bIncompatibleModes,
              doc.m_dEigenTolerance, doc.m_bCrackedSections, doc.m_bOutOfCore, doc.m_bRigidDiaphragms);
    WriteTextLine(os, doc.m_strModelName, kInfoChars);
    WriteTextLine(os, doc.m_strCompany, kInfoChars);
    WriteTextLine(os, doc.m_strEngineers, kInfoChars);
    // Cut before the lines are counted, so that the count agrees with what the loop writes.
    // Counting the full text could announce lines that the cut has removed.
    const std::string notes = cut_text(doc.m_strNotes, kDescriptionChars);
    // One more line than there are breaks: "a\nb" gives 2, and empty notes give 1 with a single
    // empty line after it.
    os << std::count(notes.begin(), notes.end(), '\n') + 1 << ' ' << kEol;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = notes.find('\n', start);
        // The notes keep their breaks as separate lines, so they do not go through WriteTextLine,
        // which would turn them into blanks. When the text ends in a break, start equals its size
        // and substr yields the empty last line that the count includes.
        os << FitLine(notes.substr(start, end == std::string::npos ? std::string::npos : end - start)) << kEol;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    WriteEnd(os, "[Miscellaneous]");
}

void ReadMiscellaneousBlock(kyModelFileReader& in, CMainDoc& doc)
{
    ReadLine(in, doc.m_nModelType, doc.m_bShowSelected, doc.m_dTolerance, UnsignedField{doc.m_nUndoLevels},
             doc.m_nStressLocation, doc.m_dRoundOff, doc.m_nCurrentLoadCase, doc.m_bSaveResults, doc.m_bLocked,
             doc.m_nSelfWeightCase, doc.m_nGravityAxis, doc.m_dSelfWeightFactor, doc.m_nSolver,
             UnsignedField{doc.m_nStoredValue2}, UnsignedField{doc.m_nStoredValue1}, doc.m_nCurrentMaterial,
             doc.m_nCurrentSection, doc.m_nCurrentThickness, doc.m_nFrequencyComb,
             UnsignedField{doc.m_nMaxSubspaceIterations}, UnsignedField{doc.m_nIterationVectors}, doc.m_bLoadsToMasses,
             doc.m_dDrillingFactor, doc.m_dDiaphragmFactor, doc.m_bZVertical);
    // Accepts values above 0 up to and including 0.001; others become 1e-7. So 0.001 stays, while
    // 0 and 0.01 are replaced. The negated comparison also catches NaN, for which a plain "<= 0.0"
    // would be false.
    if (!(doc.m_dDrillingFactor > 0.0) || doc.m_dDrillingFactor > 0.001)
        doc.m_dDrillingFactor = 1e-7;
    // Zero is a valid factor here, unlike the one above. Values outside 0 to 1e20, and NaN, become
    // 10000.
    if (!(doc.m_dDiaphragmFactor >= 0.0 && doc.m_dDiaphragmFactor <= 1e20))
        doc.m_dDiaphragmFactor = 10000.0;
    // The stored value is read as an unsigned count, so a negative one arrives as a huge one.
    const unsigned undo = static_cast<unsigned>(doc.m_nUndoLevels);
    // Values below 50 go to 100 rather than to the nearest limit, 50 to 1000 stay, and larger ones
    // become 1000. So 20 gives 100, 60 stays 60, and a stored -1, seen as 4294967295, gives 1000.
    doc.m_nUndoLevels = undo < 50 ? 100 : undo > 1000 ? 1000 : static_cast<int>(undo);
    // Passes on the corrected number, so it must follow the range check.
    doc.SetUndoLevels(doc.m_nUndoLevels);
    doc.UpdateSuppressedDofs();

    ReadLine(in, doc.m_bShearDeformation, doc.m_nMemberSegments, doc.m_bKirchhoffPlate, doc.m_nMaxIterations,
             doc.m_dAxialTolerance, doc.m_nStressAveraging, doc.m_nModes, doc.m_bIncompatibleModes,
             doc.m_dEigenTolerance, doc.m_bCrackedSections, doc.m_bOutOfCore, doc.m_bRigidDiaphragms);

    doc.m_strModelName = ReadTextLine(in, kInfoChars);
    // Files below version 511 have no company line. Reading one anyway would take the engineers'
    // line for it and shift what follows; the company then keeps the value it had. The writer puts
    // the line in unconditionally.
    if (in.m_dVersion >= 511)
        doc.m_strCompany = ReadTextLine(in, kInfoChars);
    doc.m_strEngineers = ReadTextLine(in, kInfoChars);
    const int n = in.ReadCountLine();
    std::string notes;
    for (int i = 0; i < n; ++i) {
        in.RequireLine();
        // Lines past the field's size are still read, so that the block ends where it should.
        if (utf8_length(notes) <= kDescriptionChars) {
            // The break goes in front of each line but the first, so three lines give two breaks,
            // the reverse of the count made when writing.
            if (i > 0)
                notes += '\n';
            notes += file_text_to_utf8(in.Line());
            // Cutting after each addition keeps the text within the field's size plus one line at
            // most while it is being built.
            notes = cut_text(notes, kDescriptionChars);
        }
    }
    // Assigned after the loop, so the document keeps its old notes if a line cannot be read. A
    // count of zero leaves them empty.
    doc.m_strNotes = std::move(notes);
}

// [ENVELOP_REPORT]

void WriteEnvelopeReportBlock(std::ostream& os, const CMainDoc& doc)
{
    const kyEnvelopeReport& r = doc.m_EnvelopeReport;
    os << "[ENVELOP_REPORT]" << kEol;
    WriteTextLine(os, r.label, kLabelChars);
    // The list brings its own count line, so the three values after it are found whatever the
    // number of combinations.
    WriteNameList(os, r.combinations);
    WriteLine(os, kTail20, r.chartOne, r.chartTwo, r.selectedOnly);
    WriteEnd(os, "[ENVELOP_REPORT]");
}

void ReadEnvelopeReportBlock(kyModelFileReader& in, CMainDoc& doc)
{
    kyEnvelopeReport& r = doc.m_EnvelopeReport;
    r.label = ReadTextLine(in, kLabelChars);
    ReadNameList(in, r.combinations);
    ReadLine(in, r.chartOne, r.chartTwo, r.selectedOnly);
}

// [REPORT]

namespace {
// Lines 1 to 4: general, geometry, load and output items.
constexpr int kReportLineFlags[4] = {8, 12, 7, 20};
// The four counts add up to 47. A flag added to kyReport does not compile until one of the lines
// is given room for it, which keeps the running index in step with the flag table.
static_assert(kReportLineFlags[0] + kReportLineFlags[1] + kReportLineFlags[2] + kReportLineFlags[3] ==
              kyReport::kFlagCount);
} // namespace

void WriteReportBlock(std::ostream& os, const CMainDoc& doc)
{
    const kyReport& r = doc.m_Report;
    os << "[REPORT]" << kEol;
    // Runs on across the lines and is not reset: the second line starts at flag 8, the third at 20
    // and the fourth at 27. The order of flagFields is therefore the order in the file, and
    // inserting a flag in the middle shifts those after it.
    int field = 0;
    for (int count : kReportLineFlags) {
        for (int i = 0; i < count; ++i)
            os << r.*kyReport::flagFields[field++] << ' ';
        os << kTail20 << kEol;
    }
    // A fifth line for the settings outside the flag table, with a longer tail of 27 zeros.
    WriteLine(os, Zeros(27), r.bSelectedOnly, AsUnsigned(r.nTableWidth), r.bHtml, r.bRcBeamFlexure,
              r.bRcColumnAxialFlexure, r.bRcShear, r.bRcSelectedOnly);
    WriteEnd(os, "[REPORT]");
}

void ReadReportBlock(kyModelFileReader& in, CMainDoc& doc)
{
    kyReport& r = doc.m_Report;
    int field = 0;
    // Walks the same counts and the same table as the writer, so the two cannot disagree about
    // which flag stands where.
    for (int count : kReportLineFlags) {
        in.RequireLine();
        for (int i = 0; i < count; ++i)
            in.Stream() >> r.*kyReport::flagFields[field++];
        in.CheckLine();
    }
    ReadLine(in, r.bSelectedOnly, UnsignedField{r.nTableWidth}, r.bHtml, r.bRcBeamFlexure, r.bRcColumnAxialFlexure,
             r.bRcShear, r.bRcSelectedOnly);
}

// [Comment Block]

void WriteCommentBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[Comment Block]" << kEol;
    os << doc.m_Comments.size() << ' ' << kEol;
    for (const CommentEntry& c : doc.m_Comments) {
        // A comment takes two lines, its position and alignment first and its text second. Breaks
        // in the text become blanks, which keeps it at two.
        WriteLine(os, kTail11, c.x, c.y, c.z, c.alignment);
        WriteTextLine(os, c.text, kCommentChars);
    }
    WriteEnd(os, "[Comment Block]");
}

void ReadCommentBlock(kyModelFileReader& in, CMainDoc& doc)
{
    const int n = in.ReadCountLine(2);
    if (n < 1)
        return; // no comments keeps the comments
    // Entries already held are reused and overwritten, and surplus ones are dropped.
    doc.m_Comments.resize(static_cast<std::size_t>(n));
    for (CommentEntry& c : doc.m_Comments) {
        ReadLine(in, c.x, c.y, c.z, c.alignment);
        c.text = ReadTextLine(in, kCommentChars);
    }
}

// [Color Block]

void WriteColorBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[Color Block]" << kEol;
    WriteLine(os, Zeros(9, true), doc.m_nPrintBackground, doc.m_bUseMaterialColorCue);
    os << doc.m_Colors.size() << ' ' << kEol;
    // A COLORREF is written as one decimal number with red in the lowest byte: pure red is 255,
    // pure blue 16711680.
    for (COLORREF c : doc.m_Colors)
        os << c << ' ' << kEol;
    os << doc.m_LoadCaseColors.size() << ' ' << kEol;
    for (COLORREF c : doc.m_LoadCaseColors)
        os << c << ' ' << kEol;
    WriteEnd(os, "[Color Block]");
}

void ReadColorBlock(kyModelFileReader& in, CMainDoc& doc)
{
    // Below version 710 the line has no second value of its own, so the material colour cue is
    // left as the document has it.
    if (in.m_dVersion >= 710)
        ReadLine(in, doc.m_nPrintBackground, doc.m_bUseMaterialColorCue);
    else
        ReadLine(in, doc.m_nPrintBackground);
    const int w = in.ReadCountLine();
    for (int i = 0; i < w; ++i) {
        // The table has a fixed size while the file states its own count. Lines beyond kColorCount
        // are still stepped over, or the count of load case colours would be read from the wrong
        // line. With fewer colours in the file, the rest of the table stays unchanged.
        if (i < kColorCount)
            ReadLine(in, doc.m_Colors[static_cast<std::size_t>(i)]);
        else
            in.RequireLine();
    }
    const int n = in.ReadCountLine();
    // This list takes its size from the file, unlike the fixed table above.
    doc.m_LoadCaseColors.resize(static_cast<std::size_t>(n));
    for (COLORREF& c : doc.m_LoadCaseColors)
        ReadLine(in, c);
}

// [ViewImage Info]

void WriteViewImageBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[ViewImage Info]" << kEol;
    // The count is followed by two lines for each image, which is the 2 the reader passes to
    // ReadCountLine.
    os << doc.m_ViewImages.size() << ' ' << kEol;
    for (const ViewImageInfo& v : doc.m_ViewImages) {
        WriteTextLine(os, v.suffix, kAnyChars);
        WriteTextLine(os, v.caption, kAnyChars);
    }
    WriteEnd(os, "[ViewImage Info]");
}

void ReadViewImageBlock(kyModelFileReader& in, CMainDoc& doc)
{
    const int n = in.ReadCountLine(2);
    // The images are added behind those already in the document, so room is reserved for both.
    doc.m_ViewImages.reserve(doc.m_ViewImages.size() + static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ViewImageInfo v;
        v.suffix = ReadTextLine(in, kAnyChars);
        v.caption = ReadTextLine(in, kAnyChars);
        doc.m_ViewImages.push_back(std::move(v));
    }
}

// [Steel_BeamColumn_Check Block]

void WriteSteelCheckBlock(std::ostream& os, const CMainDoc& doc)
{
    const kySteelBeamColumnCheckInput& c = doc.m_SteelBeamColumnCheckDlg;
    os << "[Steel_BeamColumn_Check Block]" << kEol;
    WriteTextLine(os, c.section, kLabelChars);
    WriteLine(os, kTail11, c.code, c.bDirectDesign, c.bMomentMagnification);
    // The dialog input derives from kySteelMemberInput, and just that part is written here. The
    // loads come last because their number varies.
    WriteSteelMember(os, c);
    WriteSteelLoads(os, c.loads);
    WriteEnd(os, "[Steel_BeamColumn_Check Block]");
}

void ReadSteelCheckBlock(kyModelFileReader& in, CMainDoc& doc)
{
    kySteelBeamColumnCheckInput& c = doc.m_SteelBeamColumnCheckDlg;
    c.section = ReadTextLine(in, kLabelChars);
    ReadLine(in, c.code, c.bDirectDesign, c.bMomentMagnification);
    ReadSteelMember(in, c);
    ReadSteelLoads(in, c.loads);
}

// [Steel_BeamColumn_Design Block]

void WriteSteelDesignCalcBlock(std::ostream& os, const CMainDoc& doc)
{
    const kySteelBeamColumnDesignInput& d = doc.m_SteelBeamColumnDesignDlg;
    os << "[Steel_BeamColumn_Design Block]" << kEol;
    WriteTextLine(os, d.prefixes, kLabelChars);
    // This line has no reserved tail, so a value added to its reader would find nothing there in
    // existing files.
    WriteLine(os, "", d.minDepth, d.maxDepth, d.minWidth, d.maxWidth, d.maxCandidates);
    WriteLine(os, kTail11, d.code, d.shape, d.bDirectDesign, d.bMomentMagnification);
    WriteSteelMember(os, d);
    WriteSteelLoads(os, d.loads);
    WriteEnd(os, "[Steel_BeamColumn_Design Block]");
}

void ReadSteelDesignCalcBlock(kyModelFileReader& in, CMainDoc& doc)
{
    // Filled in the order of the writer: prefixes, size limits, options, member, loads. The last
    // two use the same helpers as the check block, so the loads of an earlier model are replaced
    // here too.
    kySteelBeamColumnDesignInput& d = doc.m_SteelBeamColumnDesignDlg;
    d.prefixes = ReadTextLine(in, kLabelChars);
    ReadLine(in, d.minDepth, d.maxDepth, d.minWidth, d.maxWidth, d.maxCandidates);
    ReadLine(in, d.code, d.shape, d.bDirectDesign, d.bMomentMagnification);
    ReadSteelMember(in, d);
    ReadSteelLoads(in, d.loads);
}

// [Concrete_Tool Block]

void WriteConcreteToolBlock(std::ostream& os, const CMainDoc& doc)
{
    const kyComputeKInput& k = doc.m_ComputeKDlg;
    const kyComputeRectAsInput& r = doc.m_ComputeRectAsDlg;
    const kyComputeTeeAsInput& t = doc.m_ComputeTeeAsDlg;
    os << "[Concrete_Tool Block]" << kEol;
    // One line for each of the three calculators, in this order; nothing on the line says which
    // one it belongs to.
    WriteLine(os, kTail11, k.gTop, k.gBottom, k.kBraced, k.kUnbraced);
    WriteLine(os, kTail11, r.bMinimumReinforcement, r.As, r.AsPrime, r.b, r.bottomCover, r.fc, r.fy, r.h, r.Mu,
              r.topCover, r.bSinglyReinforced);
    // The sequence differs from the rectangular line above: the minimum reinforcement flag comes
    // first there and eighth here. Copying one list to the other would read numbers into the wrong
    // fields.
    WriteLine(os, kTail11, t.As, t.b, t.bottomCover, t.fc, t.fy, t.h, t.Mu, t.bMinimumReinforcement, t.flangeThickness,
              t.webWidth);
    WriteEnd(os, "[Concrete_Tool Block]");
}

void ReadConcreteToolBlock(kyModelFileReader& in, CMainDoc& doc)
{
    kyComputeKInput& k = doc.m_ComputeKDlg;
    kyComputeRectAsInput& r = doc.m_ComputeRectAsDlg;
    kyComputeTeeAsInput& t = doc.m_ComputeTeeAsDlg;
    ReadLine(in, k.gTop, k.gBottom, k.kBraced, k.kUnbraced);
    ReadLine(in, r.bMinimumReinforcement, r.As, r.AsPrime, r.b, r.bottomCover, r.fc, r.fy, r.h, r.Mu, r.topCover,
             r.bSinglyReinforced);
    ReadLine(in, t.As, t.b, t.bottomCover, t.fc, t.fy, t.h, t.Mu, t.bMinimumReinforcement, t.flangeThickness,
             t.webWidth);
}

// [Mesh Block]

void WriteMeshBlock(std::ostream& os, const CMainDoc& doc)
{
    static const std::string tail11 = Zeros(11, true);
    static const std::string tail12 = Zeros(12, true);
    const kyMesh& mesh = doc.m_Mesh;
    os << "[Mesh Block]" << kEol;

    os << mesh.points.size() << ' ' << kEol;
    // The map key is not written. On reading, the point is filed under its label, so the key and
    // the label have to be the same for it to come back under the same key.
    for (const auto& [name, p] : mesh.points) {
        WriteTextLine(os, p.label, kLabelChars);
        WriteLine(os, tail11, p.number, p.reserved, p.x, p.y, p.z);
    }

    os << mesh.curves.size() << ' ' << kEol;
    for (const auto& [name, c] : mesh.curves) {
        WriteTextLine(os, c.label, kLabelChars);
        WriteLine(os, tail12, c.number, c.reserved, c.type, c.step);
        // The point list has its own count and one number on each line, so a long curve cannot
        // exceed the reader's line length.
        os << c.points.size() << ' ' << kEol;
        for (int p : c.points)
            os << p << ' ' << kEol;
    }

    os << mesh.regions.size() << ' ' << kEol;
    // A region nests its parts in a fixed order: curves, holes, trees, internal points. Each part
    // starts with its count, and an empty one still writes "0 ", which the reader needs to find
    // the next.
    for (const auto& [number, r] : mesh.regions) {
        WriteTextLine(os, r.label, kLabelChars);
        WriteLine(os, tail12, r.number, r.ref, r.inactive);
        WriteNameList(os, r.curves);
        os << r.holes.size() << ' ' << kEol;
        for (const auto& [n, h] : r.holes)
            WriteMeshLoop(os, h);
        os << r.trees.size() << ' ' << kEol;
        for (const auto& [n, t] : r.trees)
            WriteMeshLoop(os, t);
        os << r.internalPoints.size() << ' ' << kEol;
        for (const kyMeshInternalPoint& p : r.internalPoints) {
            WriteTextLine(os, p.label, kLabelChars);
            WriteLine(os, tail11, p.number, p.reserved, p.x, p.y, p.z, p.region, p.step, p.radius);
        }
    }
    WriteEnd(os, "[Mesh Block]");
}

void ReadMeshBlock(kyModelFileReader& in, CMainDoc& doc)
{
    kyMesh& mesh = doc.m_Mesh;

    const int points = in.ReadCountLine(2);
    for (int i = 0; i < points; ++i) {
        kyMeshPoint p(-1);
        p.label = ReadTextLine(in, kLabelChars);
        ReadLine(in, p.number, p.reserved, p.x, p.y, p.z);
        // The key is copied out before the point is moved into the map. A label that occurs twice
        // keeps the later point.
        const std::string key = p.label;
        mesh.points[key] = std::move(p);
    }

    // At least three lines for a curve: label, values and the count of its points.
    const int curves = in.ReadCountLine(3);
    for (int i = 0; i < curves; ++i) {
        kyMeshCurve c(-1);
        c.label = ReadTextLine(in, kLabelChars);
        ReadLine(in, c.number, c.reserved, c.type, c.step);
        const int n = in.ReadCountLine();
        c.points.reserve(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) {
            int point = 0;
            ReadLine(in, point);
            c.points.push_back(point);
        }
        const std::string key = c.label;
        mesh.curves[key] = std::move(c);
    }

    // A region takes at least its name, value and four count lines.
    const int regions = in.ReadCountLine(6);
    for (int i = 0; i < regions; ++i) {
        kyMeshRegion r(-1);
        r.label = ReadTextLine(in, kLabelChars);
        ReadLine(in, r.number, r.ref, r.inactive);
        ReadNameList(in, r.curves);
        // Holes come before trees. Both have the same layout, so swapping the two calls would
        // raise no error and would silently exchange them.
        ReadMeshLoops(in, r.holes);
        ReadMeshLoops(in, r.trees);
        // Two lines for an internal point, its label and its values.
        const int n = in.ReadCountLine(2);
        r.internalPoints.reserve(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j) {
            kyMeshInternalPoint p(-1);
            p.label = ReadTextLine(in, kLabelChars);
            ReadLine(in, p.number, p.reserved, p.x, p.y, p.z, p.region, p.step, p.radius);
            r.internalPoints.push_back(std::move(p));
        }
        // Regions are filed by number, not by label as points and curves are. A repeated number
        // keeps the later region.
        mesh.regions[r.number] = std::move(r);
    }
}

// [Mesh Parameter Block]

void WriteMeshParameterBlock(std::ostream& os, const CMainDoc& doc)
{
    os << "[Mesh Parameter Block]" << kEol;
    // Four limits and 17 reserved zeros on a single line; the reader takes the four in the same
    // order and leaves the zeros.
    WriteLine(os, Zeros(17, true), doc.m_nMaxSubregions, doc.m_nMaxCurvesPerTree, doc.m_nMaxPointsPerTree,
              doc.m_nMaxMeshNodes);
    WriteEnd(os, "[Mesh Parameter Block]");
}

void ReadMeshParameterBlock(kyModelFileReader& in, CMainDoc& doc)
{
    ReadLine(in, doc.m_nMaxSubregions, doc.m_nMaxCurvesPerTree, doc.m_nMaxPointsPerTree, doc.m_nMaxMeshNodes);
}
