// The model file reader: the main loop over the block headers, the record blocks, the load cases and
// combinations, the loads, the list blocks and the repairs after reading.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/files/CMainDocBlocks.h"
#include "app/files/kyModelFileBlocks.h"
#include "app/files/kyModelFileReader.h"
#include "app/shell/CMainDoc.h"
#include "fem/system/kySolverThreads.h"
#include "tools/kvsHost.h"
#include "tools/kvsParallel.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyRecordLineFormats.h"

namespace {

using namespace kyModelFileBlocks;

bool IsCommentOrEmpty(std::string_view line)
{
    return line.empty() || line.rfind("//", 0) == 0;
}

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

bool IsEndOf(std::string_view line, const char* header)
{
    return line.find(header) != std::string::npos && line.find("End") != std::string::npos;
}

template <typename R> R NewRecord()
{
    if constexpr (std::is_constructible_v<R, int>)
        return R(-1);
    else
        return R();
}

// Model records known by a number that the tables give from 1, one record to a number: a second record of
// a number would be a second member, support or spring the user never made, and one below 1 no number at
// all. Loads, masses and diaphragms (which the program numbers -1) may share and need no number.
enum class Numbering { Free, Unique };

// As std::string_view::find, by way of the quick search for one character.
std::size_t FindText(std::string_view text, std::string_view what, std::size_t from)
{
    for (std::size_t at = text.find(what.front(), from); at != std::string_view::npos;
         at = text.find(what.front(), at + 1))
        if (text.substr(at, what.size()) == what)
            return at;
    return std::string_view::npos;
}

// The record lines of a block read on the threads, taken only when the block is whole and sound: every line up
// to its end line within the length limit, every record line read, the numbers rising from 1 where they must
// be unique. Anything else leaves the reader and the records as they were and returns false, so that the
// line-by-line reading meets the first fault in line order and refuses the file as it always has.
template <typename R>
bool ReadSoundBlockTogether(kyModelFileReader& in, std::vector<R>& records, const char* header, Numbering numbering)
{
    constexpr std::size_t npos = std::string_view::npos;
    const std::string_view rest = in.Rest();
    if (rest.empty() || in.Stream().fail())
        return false;
    // The end line is the first line that holds both the header and "End", so it is among the lines that hold
    // the header.
    std::size_t endLine = npos;
    for (std::size_t at = FindText(rest, header, 0); at != npos; at = FindText(rest, header, at + 1)) {
        const std::size_t before = rest.rfind('\n', at);
        const std::size_t start = before == npos ? 0 : before + 1;
        const std::size_t end = std::min(rest.find('\n', at), rest.size());
        if (IsEndOf(rest.substr(start, end - start), header)) {
            const std::size_t length = end - start - (end > start && rest[end - 1] == '\r' ? 1 : 0);
            if (length > kyModelFileReader::kMaxLine)
                return false;
            endLine = start;
            break;
        }
        at = end;
    }
    if (endLine == npos)
        return false;

    // The lines before it, every one ended by its line end, cut into parts at line starts; the threads take the
    // parts as they come free.
    const std::string_view body = rest.substr(0, endLine);
    constexpr std::size_t kPartBytes = 1 << 16, kMostParts = 1024;
    const std::size_t parts = std::clamp<std::size_t>(body.size() / kPartBytes, 1, kMostParts);
    const int threads = ProfileSolverThreads();
    std::vector<std::size_t> starts(parts + 1, body.size());
    starts[0] = 0;
    for (std::size_t k = 1; k < parts; ++k) {
        const std::size_t lineEnd = body.find('\n', body.size() / parts * k);
        starts[k] = std::max(starts[k - 1], lineEnd == npos ? body.size() : lineEnd + 1);
    }
    // Calls take(line) for every line of part k, the line end taken off; false as soon as take does.
    auto walk = [&](std::size_t k, auto&& take) {
        for (std::size_t pos = starts[k]; pos < starts[k + 1];) {
            const std::size_t end = body.find('\n', pos);
            std::size_t length = end - pos;
            if (length > 0 && body[end - 1] == '\r')
                --length;
            if (!take(body.substr(pos, length)))
                return false;
            pos = end + 1;
        }
        return true;
    };

    std::vector<std::size_t> recordLines(parts + 1, 0);
    std::vector<int> lines(parts, 0);
    std::vector<char> sound(parts, 0);
    ParallelParts(parts, threads, [&](std::size_t k) {
        int passedHere = 0;
        std::size_t recordsHere = 0;
        sound[k] = walk(k, [&](std::string_view line) {
            ++passedHere;
            recordsHere += !IsCommentOrEmpty(line);
            return line.size() <= kyModelFileReader::kMaxLine;
        });
        lines[k] = passedHere;
        recordLines[k + 1] = recordsHere;
    });
    if (std::find(sound.begin(), sound.end(), 0) != sound.end())
        return false;
    int passed = 0;
    for (std::size_t k = 0; k < parts; ++k) {
        recordLines[k + 1] += recordLines[k];
        passed += lines[k];
    }

    std::vector<R> read;
    read.reserve(recordLines[parts]);
    PrefaultTogether(read.data(), read.capacity() * sizeof(R), threads);
    read.assign(recordLines[parts], NewRecord<R>());
    ParallelParts(parts, threads, [&](std::size_t k) {
        R* next = read.data() + recordLines[k];
        try {
            sound[k] = walk(k, [&](std::string_view line) {
                if (IsCommentOrEmpty(line))
                    return true;
                kyFieldReader fields(line);
                return static_cast<bool>(fields >> *next++);
            });
        } catch (...) {
            // Raised again, at its line, by the reading line by line.
            sound[k] = 0;
        }
    });
    if (std::find(sound.begin(), sound.end(), 0) != sound.end())
        return false;
    if constexpr (requires { read.front().number; })
        if (numbering == Numbering::Unique) {
            int last = 0;
            for (const R& r : read) {
                if (r.number <= last)
                    return false;
                last = r.number;
            }
        }

    if (records.empty())
        records = std::move(read);
    else
        records.insert(records.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    in.PassLines(body.size(), passed);
    // The end line, read as the line-by-line reading reads it.
    if (!in.NextLine() || !IsEndOf(in.Line(), header))
        in.Refuse("the end line of the block was not where it was found");
    return true;
}

// One record block after its header: record lines until the end line. A line that does not read as a
// record refuses the file, naming its line; so does the end of the file.
template <typename R>
void ReadRecordBlock(kyModelFileReader& in, std::vector<R>& records, const char* header,
                     Numbering numbering = Numbering::Free)
{
    // A load sub-block is read inside the load block, which is open again after it.
    const char* const outer = in.m_pOpenBlock;
    in.m_pOpenBlock = header;
    if constexpr (!std::is_same_v<R, kyNamedView> && requires(kyFieldReader & f, R & r) { f >> r; }) {
        if (ReadSoundBlockTogether(in, records, header, numbering)) {
            in.m_pOpenBlock = outer && std::strcmp(outer, header) != 0 ? outer : nullptr;
            // Files hold their records in order; sorting them again would only move them.
            if (!std::is_sorted(records.begin(), records.end()))
                std::stable_sort(records.begin(), records.end());
            return;
        }
    }
    // Files hold their records in rising numbers, which cannot repeat one; only records out of that order
    // are looked up among the others, by number to the line that gave it.
    const std::size_t first = records.size();
    std::vector<int> risingLines;
    int last = 0;
    bool rising = true;
    std::unordered_map<int, int> lines;
    for (;;) {
        if (!in.NextLine())
            in.EndedInside(header);
        const std::string& line = in.Line();
        if (IsEndOf(line, header))
            break;
        if (IsCommentOrEmpty(line)) {
            // A view's label may itself begin with "//": such a line is a view when it reads as a whole one.
            if constexpr (std::is_same_v<R, kyNamedView>) {
                kyNamedView view = NewRecord<R>();
                if (!line.empty() && (in.Stream() >> view)) {
                    records.push_back(std::move(view));
                    continue;
                }
                in.Stream().clear();
            }
            continue;
        }
        R record = NewRecord<R>();
        bool read;
        if constexpr (requires(kyFieldReader & f) { f >> record; }) {
            kyFieldReader fields = in.Fields();
            read = static_cast<bool>(fields >> record);
        } else {
            read = static_cast<bool>(in.Stream() >> record);
        }
        if (!read)
            in.BadLine("the line does not read as a record of the block");
        if constexpr (requires { record.number; })
            if (numbering == Numbering::Unique) {
                if (record.number < 1)
                    in.Refuse(
                        kyFormat("the number %d is below 1: the block numbers its records from 1", record.number));
                if (rising && record.number > last) {
                    last = record.number;
                    risingLines.push_back(in.m_nLine);
                } else {
                    if (rising) {
                        rising = false;
                        for (std::size_t i = 0; i < risingLines.size(); ++i)
                            lines.emplace(records[first + i].number, risingLines[i]);
                    }
                    const auto [given, added] = lines.emplace(record.number, in.m_nLine);
                    if (!added)
                        in.Refuse(
                            kyFormat("number %d is given twice (first on line %d)", record.number, given->second));
                }
            }
        records.push_back(std::move(record));
    }
    in.m_pOpenBlock = outer && std::strcmp(outer, header) != 0 ? outer : nullptr;
    if constexpr (std::is_same_v<R, kyNamedView>)
        std::stable_sort(records.begin(), records.end(), [](const kyNamedView& a, const kyNamedView& b) {
            return utf8_to_utf16(a.label) < utf8_to_utf16(b.label);
        });
    else if (!std::is_sorted(records.begin(), records.end()))
        std::stable_sort(records.begin(), records.end());
}

template <typename R>
void ReadRecords(kyModelFileReader& in, std::vector<R>& records, const char* header, bool emptyFirst,
                 Numbering numbering)
{
    if (emptyFirst)
        records.clear();
    ReadRecordBlock(in, records, header, numbering);
}

void ReadVersionBlock(kyModelFileReader& in, CMainDoc& doc, bool& newerShown)
{
    in.RequireLine();
    doc.m_strCreator = file_text_to_utf8(in.Line());
    in.RequireLine();
    std::istream& s = in.Stream();
    s >> in.m_dVersion;
    if (s && in.m_dVersion >= 430)
        s >> in.m_nSideFileMarker;
    if (s && in.m_dVersion > kModelFileVersion && !newerShown) {
        newerShown = true;
        GetHost().MessageBox("You are trying to open a newer version file with an older version program.\n", "Ostrel",
                             kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    }
}

void ReadSectionPool(kyModelFileReader& in, CMainDoc& doc)
{
    const int count = in.ReadCountLine();
    if (count < 1)
        return;
    doc.m_SectionPool.clear();
    for (int i = 0; i < count; ++i) {
        in.RequireLine();
        doc.m_SectionPool.insert(file_text_to_utf8(in.Line()));
    }
}

void ReadCaseCombo(kyModelFileReader& in, CMainDoc& doc)
{
    const int cases = in.ReadCountLine();
    if (cases > 0) {
        doc.m_LoadCases.assign(cases, kyLoadCase(-1));
        for (kyLoadCase& c : doc.m_LoadCases) {
            in.RequireLine();
            if (!(in.Stream() >> c))
                in.BadLine("the line does not read as a load case");
        }
    }
    // A combination takes at least its line and its count line.
    const int combs = in.ReadCountLine(2);
    if (combs > 0) {
        doc.m_LoadCombs.assign(combs, kyLoadComb("Default"));
        for (kyLoadComb& comb : doc.m_LoadCombs) {
            in.RequireLine();
            if (!kyLine::read(in.Stream(), comb, kyLine::LineOf<kyLoadComb>::line))
                in.BadLine("the line does not read as a load combination");
            const int items = in.ReadCountLine();
            comb.items.assign(items, kyLoadCombItem("", 0.0));
            for (kyLoadCombItem& item : comb.items) {
                in.RequireLine();
                if (!kyLine::read(in.Stream(), item, kyLine::LineOf<kyLoadCombItem>::line))
                    in.BadLine("the line does not read as a load case and its factor");
            }
        }
    }
    doc.m_CombResults.clear();
    doc.m_CombResults.resize(doc.m_LoadCombs.size());
}

struct LoadSubBlock {
    const char* header;
    double fromVersion;
    std::function<void(kyModelFileReader&, kyCaseLoad&, const char*)> read;
};

template <typename R> auto SubBlockReader(std::vector<R> kyCaseLoad::*vector)
{
    return [vector](kyModelFileReader& in, kyCaseLoad& loads, const char* header) {
        ReadRecordBlock(in, loads.*vector, header);
    };
}

// The sub-blocks stand at fixed positions, one set per load case. Blank and comment lines between them are
// passed over; "End [Load Block]" ends the loads early (the remaining cases have none); any other line is
// not the sub-block due there and refuses the file naming both, and so does the end of the file.
void ReadLoadBlock(kyModelFileReader& in, CMainDoc& doc)
{
    static const LoadSubBlock kSubBlocks[] = {
        {kNodalLoad, 0, SubBlockReader(&kyCaseLoad::ndLoads)},
        {kPointLoad, 0, SubBlockReader(&kyCaseLoad::ptLoads)},
        {kLineLoad, 0, SubBlockReader(&kyCaseLoad::lnLoads)},
        {kShell3Load, 0, SubBlockReader(&kyCaseLoad::shell3Loads)},
        {kShell4Load, 0, SubBlockReader(&kyCaseLoad::shell4Loads)},
        {kAreaLoad, 461, SubBlockReader(&kyCaseLoad::areaLoads)},
        {kMemberThermalLoad, 1303, SubBlockReader(&kyCaseLoad::memberThermalLoads)},
        {kShell4ThermalLoad, 1303, SubBlockReader(&kyCaseLoad::shell4ThermalLoads)},
        {kBrickThermalLoad, 1303, SubBlockReader(&kyCaseLoad::brickThermalLoads)},
    };
    const std::string endLine = std::string("End ") + kLoad;
    doc.m_CaseLoads.resize(doc.m_LoadCases.size());
    std::size_t loadCase = 0;
    for (kyCaseLoad& loads : doc.m_CaseLoads) {
        ++loadCase;
        for (const LoadSubBlock& sub : kSubBlocks) {
            if (in.m_dVersion < sub.fromVersion)
                continue;
            do {
                if (!in.NextLine())
                    in.EndedInside(kLoad);
            } while (IsCommentOrEmpty(in.Line()));
            if (in.Line() == endLine) {
                in.m_pOpenBlock = nullptr;
                return;
            }
            if (in.Line() != sub.header)
                in.Refuse(kyFormat("the line %s stands where %s of load case %d is due",
                                   cut_text(file_text_to_utf8(in.Line()), 60).c_str(), sub.header,
                                   static_cast<int>(loadCase)));
            sub.read(in, loads, sub.header);
        }
    }
}

void ReadNamedSelections(kyModelFileReader& in, CMainDoc& doc)
{
    const int count = in.ReadCountLine();
    if (count < 1)
        return;
    doc.m_NamedSelections.assign(count, kyNamedSelection("Default"));
    for (kyNamedSelection& selection : doc.m_NamedSelections) {
        in.RequireLine();
        read_text_token(in.Stream(), selection.label, kLabelChars);
        int sizes[5] = {};
        long long total = 0;
        for (int& n : sizes)
            total += n = in.ReadCount();
        in.CheckCount(total);
        std::vector<int>* lists[] = {&selection.nodes, &selection.members, &selection.shell3s, &selection.shell4s,
                                     &selection.bricks};
        for (int k = 0; k < 5; ++k) {
            lists[k]->assign(sizes[k], 0);
            for (int& id : *lists[k]) {
                in.RequireLine();
                if (!(in.Stream() >> id))
                    in.BadLine("the line does not read as a number of the selection");
            }
        }
    }
}

struct BlockReader {
    const char* header;
    std::function<void(kyModelFileReader&, CMainDoc&)> read;
};

// Model: CkyStruct, or its base CkyModelData for the tables the elements use.
template <typename R, typename Model>
BlockReader Records(const char* header, std::vector<R> Model::*vector, bool emptyFirst,
                    Numbering numbering = Numbering::Unique)
{
    return {header,
            [=](kyModelFileReader& in, CMainDoc& doc) { ReadRecords(in, doc.*vector, header, emptyFirst, numbering); }};
}

// Resets an index into a list of the given size that points outside it.
void KeepIndexIn(int& index, std::size_t size)
{
    if (index < 0 || static_cast<std::size_t>(index) >= size)
        index = 0;
}

// A header line as the main loop compares it: blanks after it are no damage.
std::string HeaderText(const std::string& line)
{
    const std::size_t last = line.find_last_not_of(" \t");
    return last == std::string::npos ? std::string() : line.substr(0, last + 1);
}

} // namespace

int CMainDoc::ReadModelFile(std::istream& is, const std::string& fileName)
{
    DeleteContents();
    kyModelFileReader in(is);
    in.m_strFile = fileName;
    bool newerShown = false;

    // Block order of the file; every record block reader says whether it replaces the defaults and, where
    // its records may share a number, that they may.
    const BlockReader readers[] = {
        {kVersion, [&](kyModelFileReader& r, CMainDoc& doc) { ReadVersionBlock(r, doc, newerShown); }},
        {kUnit, ReadUnitBlock},
        {kGrid, ReadGridBlock},
        Records(kNode, &CkyStruct::m_Nodes, false),
        Records(kBeam, &CkyStruct::m_Members, false),
        Records(kShell3, &CkyStruct::m_Shell3s, false),
        Records(kShell4, &CkyStruct::m_Shell4s, false),
        Records(kBrick, &CkyStruct::m_Bricks, false),
        Records(kMaterial, &CkyStruct::m_Materials, true),
        Records(kSection, &CkyStruct::m_Sections, true),
        Records(kThickness, &CkyStruct::m_Thicknesses, true),
        Records(kLevel, &CkyStruct::m_Levels, true),
        Records(kBeamRcCrit, &CkyStruct::m_BmRcCrits, true),
        Records(kColumnRcCrit, &CkyStruct::m_ColRcCrits, true),
        Records(kPlateRcCrit, &CkyStruct::m_PlateRcCrits, true),
        Records(kSteelCrit, &CkyStruct::m_SteelCrits, true),
        {kSteelSectionPool, ReadSectionPool},
        Records(kSupport, &CkyStruct::m_Supports, false),
        Records(kDiaphragm, &CkyStruct::m_Diaphragms, true, Numbering::Free),
        // Copies and appends keep a constraint's number, so the program itself writes one number more than once.
        Records(kMultiDofConstraint, &CkyStruct::m_MultiDofConstraints, true, Numbering::Free),
        Records(kNodalSpring, &CkyStruct::m_NodalSprings, false),
        Records(kNodalCoupledSpring, &CkyStruct::m_CoupledSprings, false),
        Records(kLineSpring, &CkyStruct::m_LineSprings, false),
        Records(kShell3Spring, &CkyStruct::m_Shell3Springs, false),
        Records(kShell4Spring, &CkyStruct::m_Shell4Springs, false),
        Records(kRelease, &CkyStruct::m_Releases, false),
        {kCaseCombo, ReadCaseCombo},
        {kLoad, ReadLoadBlock},
        Records(kMass, &CkyStruct::m_Masses, true, Numbering::Free),
        {kConcreteDesign, ReadConcreteDesignBlock},
        {kSteelDesign, ReadSteelDesignBlock},
        {kResponseSpectrum, ReadResponseSpectrumBlock},
        {kMiscellaneous, ReadMiscellaneousBlock},
        {kEnvelopeReport, ReadEnvelopeReportBlock},
        {kViewSetting, ReadViewSettingBlock},
        {kReport, ReadReportBlock},
        {kNamedSelection, ReadNamedSelections},
        {kComment, ReadCommentBlock},
        Records(kNamedView, &CkyStruct::m_NamedViews, true, Numbering::Free),
        {kColor, ReadColorBlock},
        {kViewImage, ReadViewImageBlock},
        {kSteelCheck, ReadSteelCheckBlock},
        {kSteelDesignCalc, ReadSteelDesignCalcBlock},
        {kConcreteTool, ReadConcreteToolBlock},
        {kMesh, ReadMeshBlock},
        {kMeshParameter, ReadMeshParameterBlock},
    };

    // A model file begins with its version block; anything else (no text, other bytes, another encoding)
    // is not one, and must not open as the default model.
    auto notAModel = [&fileName] {
        return kyException(
            kyFormat("The file %s is not a model file: it does not begin with %s.", fileName.c_str(), kVersion));
    };
    for (;;) {
        try {
            if (!in.NextLine())
                throw notAModel();
        } catch (const kyException&) {
            throw notAModel();
        }
        if (in.Line().find_first_not_of(" \t") == std::string::npos)
            continue;
        if (!EqualNoCase(in.Line(), kVersion))
            throw notAModel();
        break;
    }

    // The blocks stand in the order of the table, each once; a block may be missing (a file of an older
    // version lacks some). Outside the blocks only blank and comment lines may stand, and after the end line
    // only blank ones: anything else is a damaged header or text that does not belong to the model.
    constexpr std::size_t kBlocks = std::extent_v<decltype(readers)>;
    int firstLine[kBlocks] = {};
    std::size_t next = 0; // the first block that may still come
    auto due = [&] { return next < kBlocks ? readers[next].header : kEndOfFile; };
    bool endLineSeen = false;
    std::string newerBlock;
    try {
        do {
            const std::string line = in.Line();
            if (in.m_pOpenBlock && IsEndOf(line, in.m_pOpenBlock)) {
                in.m_pOpenBlock = nullptr;
                continue;
            }
            // A block of a newer program is passed over whole.
            if (in.m_pOpenBlock && in.m_pOpenBlock == newerBlock.c_str())
                continue;
            const std::string header = HeaderText(line);
            std::size_t index = 0;
            while (index < kBlocks && !EqualNoCase(header, readers[index].header))
                ++index;
            if (index < kBlocks) {
                const char* const found = readers[index].header;
                if (endLineSeen)
                    in.RefuseAt(found, in.m_nLine, kyFormat("the block stands after the end line %s", kEndOfFile));
                if (firstLine[index])
                    in.RefuseAt(found, in.m_nLine,
                                kyFormat("the block is given twice (first on line %d)", firstLine[index]));
                if (index < next)
                    in.RefuseAt(found, in.m_nLine,
                                kyFormat("the block is out of order: the block due here is %s", due()));
                firstLine[index] = in.m_nLine;
                next = index + 1;
                // Open until its end line: the record blocks and the load block read it themselves, the
                // others leave it to this loop.
                in.m_pOpenBlock = in.m_pLastBlock = found;
                readers[index].read(in, *this);
                continue;
            }
            // Inside a settings block, lines its reader leaves are passed over.
            if (in.m_pOpenBlock || IsBlank(line))
                continue;
            if (endLineSeen)
                in.Refuse(kyFormat("the file goes on after its end line %s", kEndOfFile));
            if (line == kEndOfFile) {
                endLineSeen = true;
                continue;
            }
            if (line.rfind("//", 0) == 0)
                continue;
            // A newer program may write blocks this one does not know: they are passed over to their end line.
            if (in.m_dVersion > kModelFileVersion && header.front() == '[' && header.back() == ']') {
                newerBlock = header;
                in.m_pOpenBlock = newerBlock.c_str();
                continue;
            }
            const std::string shown = cut_text(file_text_to_utf8(header), 60);
            if (header.front() == '[')
                in.RefuseAt(shown.c_str(), in.m_nLine,
                            kyFormat("no block of a model file has this header: the block due here is %s", due()));
            in.Refuse(kyFormat("the line %s after the block is neither a block header nor a comment: the block "
                               "due here is %s",
                               shown.c_str(), due()));
        } while (in.NextLine());
        in.CheckLine();
    } catch (const kyModelFileError&) {
        throw;
    } catch (const kyException& e) {
        // What a block's reader found wrong in its own terms, said with where it was found.
        in.Refuse(e.message);
    }
    // A file cut short must not pass for a whole model with fewer records.
    if (in.m_pOpenBlock)
        in.EndedInside(in.m_pOpenBlock);
    if (in.m_dVersion >= kModelFileVersion && !endLineSeen)
        throw kyException(kyFormat("The file %s ends before its end line: it may be truncated.", fileName.c_str()));

    // Settings a file may hold out of range.
    if (m_nUndoLevels < 50)
        m_nUndoLevels = 100;
    KeepIndexIn(m_nCurrentLoadCase, m_LoadCases.size());
    KeepIndexIn(m_nFrequencyComb, m_LoadCombs.size());
    KeepIndexIn(m_ViewSetting.m_nComb, m_LoadCombs.size());
    KeepIndexIn(m_nCurrentMaterial, m_Materials.size());
    KeepIndexIn(m_nCurrentSection, m_Sections.size());
    KeepIndexIn(m_nCurrentThickness, m_Thicknesses.size());
    KeepIndexIn(m_nCurrentBmRcCrit, m_BmRcCrits.size());
    KeepIndexIn(m_nCurrentColRcCrit, m_ColRcCrits.size());
    KeepIndexIn(m_nCurrentPlateRcCrit, m_PlateRcCrits.size());
    KeepIndexIn(m_nCurrentSteelCrit, m_SteelCrits.size());
    // One set of loads per load case, also when the file held no load block or a later case block changed
    // the cases: the writer writes every set and the reader takes one per case.
    m_CaseLoads.resize(m_LoadCases.size());

    // Companion files are named after the base path; a document without one has none.
    if (m_strPath.empty())
        return 1;
    if (m_ViewImages.empty())
        for (int i = 0; i < 100; ++i) {
            const std::string suffix = kyFormat("_%d.jpg", i);
            const std::string image = m_strPath + suffix;
            switch (FileKindOf(image)) {
            case kyFileKind::Regular:
                if (!CompanionIsModelFile(image))
                    m_ViewImages.push_back({suffix, ""});
                break;
            case kyFileKind::Other:
                GetHost().MessageBox(kyFormat("Error opening file %s", image.c_str()) + kNotRegularFileNote, "Ostrel",
                                     kyMB_OK, kyMB_ICONWARNING, kyIDOK);
                break;
            case kyFileKind::Missing:
            case kyFileKind::Folder:
                break;
            }
        }
    if (in.m_nSideFileMarker == 2) {
        const double version = in.m_dVersion;
        // A model named like its side file is not read again as its own results.
        auto usable = [this](const char* ext) { return !CompanionIsModelFile(m_strPath + ext); };
        if (version >= 296 && !(usable(".rst") && ReadStaticResultFile(m_strPath + ".rst", version)))
            ClearStaticResult();
        if (!(usable(".dyn") && ReadFrequencyResultFile(m_strPath + ".dyn", version)))
            ClearFrequencyResult();
        if (!(usable(".rcd") && ReadConcreteResultFile(m_strPath + ".rcd", version)))
            ClearConcreteResult();
        if (!(usable(".rsd") && ReadSteelResultFile(m_strPath + ".rsd", version)))
            ClearSteelResult();
    }
    return 1;
}
