/*
 * Appends the unfrozen nodes and elements of one model to another, shifted to new numbers and tied
 * to the target's properties by label. ReadAppendSource opens the file and brings it to the
 * target's units. AppendModel then marks what goes in, copies and renumbers it, and translates its
 * property numbers through one kyRecordMap per kind. The selection bit of the status carries the
 * choice from step to step, so the source's own marks are lost. A reference that cannot be
 * resolved throws while the target is still unchanged.
 */
#include "app/commands/kyAppendModel.h"

#include <algorithm>
#include <limits>
#include <set>
#include <type_traits>

#include "app/commands/kyCopyRecords.h"
#include "app/shell/CMainDoc.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyCriteriaRecords.h"
#include "tools/kyException.h"
#include "tools/kyPropertyRecords.h"

namespace {

// Tolerance for is_equal. It decides only whether a label match is reported as different; the
// target's record is used either way.
constexpr double kSameProperties = 5e-7;

template <typename R> bool Marked(const R& r)
{
    return (r.status & 1) != 0;
}

// Looks at every record, so the list need not be in ascending order. An empty list gives 0, which
// makes 1 the next free number.
template <typename R> int LastNumber(const std::vector<R>& records)
{
    int last = 0;
    for (const R& r : records)
        last = std::max(last, r.number);
    return last;
}

// Start number minus the lowest selected number; 0 counts as the lowest when none is selected. Throws when the
// highest copy would pass the largest number a record can hold.
template <typename R> int Offset(const std::vector<R>& records, int start)
{
    bool any = false;
    int lowest = 0, highest = 0;
    for (const R& r : records)
        if (Marked(r)) {
            if (!any || r.number < lowest)
                lowest = r.number;
            if (!any || r.number > highest)
                highest = r.number;
            any = true;
        }
    // With selected numbers 5 to 9 and start 101 the offset is 96 and the copies get 101 to 105.
    // The sum is formed in long long because in int it could overflow before the comparison sees
    // it.
    if (static_cast<long long>(start) + highest - lowest > std::numeric_limits<int>::max())
        throw kyException(kyFormat("The %s numbers of the input file would pass %d from the start number %d.",
                                   R::name(), std::numeric_limits<int>::max(), start));
    return start - lowest;
}

// Clears the selection bit alone, so a frozen record stays frozen.
template <typename R> void ClearMarks(std::vector<R>& records)
{
    for (R& r : records)
        r.status &= ~1;
}

// Whatever marks the file holds, exactly the unfrozen nodes and elements are selected and nothing else is marked.
void SelectUnfrozen(CkyStruct& m)
{
    auto select = [](auto& records) {
        // Bit 2 is the frozen flag. A status of 3, frozen and selected, becomes 2, and a status of
        // 0 becomes 1.
        for (auto& r : records)
            r.status = (r.status & 2) ? (r.status & ~1) : (r.status | 1);
    };
    select(m.m_Nodes);
    select(m.m_Members);
    select(m.m_Shell3s);
    select(m.m_Shell4s);
    select(m.m_Bricks);
    ClearMarks(m.m_Supports);
    ClearMarks(m.m_Diaphragms);
    ClearMarks(m.m_MultiDofConstraints);
    ClearMarks(m.m_NodalSprings);
    ClearMarks(m.m_CoupledSprings);
    ClearMarks(m.m_LineSprings);
    ClearMarks(m.m_Releases);
    ClearMarks(m.m_Shell3Springs);
    ClearMarks(m.m_Shell4Springs);
    ClearMarks(m.m_Masses);
    for (kyCaseLoad& c : m.m_CaseLoads) {
        ClearMarks(c.ndLoads);
        ClearMarks(c.ptLoads);
        ClearMarks(c.lnLoads);
        ClearMarks(c.memberThermalLoads);
        ClearMarks(c.shell4ThermalLoads);
        ClearMarks(c.brickThermalLoads);
        ClearMarks(c.shell3Loads);
        ClearMarks(c.shell4Loads);
        ClearMarks(c.areaLoads);
    }
}

// Lists the nodes an element refers to. The last branch takes every remaining type as a brick with
// eight nodes, so another kind of element needs a branch of its own.
template <typename E> std::vector<int> NodesOf(const E& e)
{
    if constexpr (std::is_same_v<E, kyBm>)
        return {e.node1, e.node2};
    else if constexpr (std::is_same_v<E, kyShell3>)
        return {e.node1, e.node2, e.node3};
    else if constexpr (std::is_same_v<E, kyShell4>)
        return {e.node1, e.node2, e.node3, e.node4};
    else
        return {e.node1, e.node2, e.node3, e.node4, e.node5, e.node6, e.node7, e.node8};
}

// A copied element on a node that is not copied would name whatever node later takes that number: an element on
// a frozen node stays behind with it, and one on a node the file lacks stops the append.
template <typename E> int LeaveElementsOnFrozenNodes(std::vector<E>& elements, const std::vector<kyNd>& nodes)
{
    // Counts the elements left behind, for the message at the end of the append. SelectUnfrozen
    // must have run before, since an unmarked node is taken here for a frozen one.
    int left = 0;
    kyNd n;
    for (E& e : elements) {
        if (!Marked(e))
            continue;
        for (int number : NodesOf(e)) {
            if (!FindRecordById(n, nodes, number, false))
                throw kyException(kyFormat("%s %d: error finding node %d", E::name(), e.number, number));
            if (!Marked(n)) {
                e.status &= ~1;
                ++left;
                // One frozen node is enough, and stopping here counts the element once. Its
                // remaining nodes are not looked up, so they cannot stop the append either.
                break;
            }
        }
    }
    return left;
}

// Input number to target number of one kind of named record, and the input numbers whose label matched a
// target record with other properties.
struct kyRecordMap {
    std::map<int, int> numbers;
    std::set<int> differing;
    std::map<int, std::string> labels; // of every input record, for the report
    // The part of the differing labels that appended elements really use. It is filled during
    // translation and keyed by input number, so a material shared by many members is listed once.
    std::map<int, std::string> reported;
    int fallback = 0; // for a criteria reference the input lacks: its first record's, else 1
};

template <typename R>
void MatchRecordsByLabel(std::set<int>& differing, std::map<int, int>& numbers, const std::vector<R>& source,
                         std::vector<R>& target)
{
    for (const R& r : source) {
        int match = -1;
        bool same = true;
        // The loop runs to the end, so of several target records with the same label the last one
        // wins. Records added for earlier input records are searched too: a second input record
        // with the same label is mapped to the first one's copy and not added again.
        for (const R& t : target)
            if (EqualNoCase(t.label, r.label)) {
                match = t.number;
                same = is_equal(r, t, kSameProperties);
            }
        if (match >= 0) {
            numbers[r.number] = match;
            if (!same)
                differing.insert(r.number);
            continue;
        }
        R added = r;
        // The next number after the highest: count + 1 while the list runs 1..n, and never one in use.
        added.number = LastNumber(target) + 1;
        target.push_back(added);
        numbers[r.number] = added.number;
    }
}

template <typename R> kyRecordMap MatchKind(const std::vector<R>& source, std::vector<R>& target)
{
    kyRecordMap map;
    MatchRecordsByLabel(map.differing, map.numbers, source, target);
    for (const R& r : source)
        map.labels[r.number] = r.label;
    // Every input record has its entry in numbers by now, so the index operator finds one and does
    // not create a zero.
    map.fallback = source.empty() ? 1 : map.numbers[source.front().number];
    return map;
}

// Properties an element must find in the input file.
int Translate(kyRecordMap& map, int number, const char* element, int elementNumber, const char* kind)
{
    const auto it = map.numbers.find(number);
    if (it == map.numbers.end())
        throw kyException(kyFormat("%s %d: error finding %s %d", element, elementNumber, kind, number));
    if (map.differing.count(number))
        map.reported[number] = map.labels[number];
    return it->second;
}

// Criteria numbers outside the input's table fall back to its first record, as after criteria are deleted.
int TranslateCriteria(kyRecordMap& map, int number)
{
    const auto it = map.numbers.find(number);
    if (it == map.numbers.end())
        return map.fallback;
    if (map.differing.count(number))
        map.reported[number] = map.labels[number];
    return it->second;
}

template <typename R> void Append(std::vector<R>& to, const std::vector<R>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

void Say(const std::string& text)
{
    GetHost().MessageBox(text, "", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
}

// Lets the append reach the unit conversion, which only the model itself calls.
class kyAppendSource : public CMainDoc {
public:
    using CkyStruct::ConvertUnits;
};

} // namespace

// Maps positions in the two lists, not case numbers, because the load lists in m_CaseLoads are
// found by position. With D and L in the input and only L in the target, D is added at position 1
// and the map becomes 0 to 1 and 1 to 0.
void MatchLoadCasesByLabel(std::map<int, int>& caseMap, const std::vector<kyLoadCase>& source,
                           std::vector<kyLoadCase>& target)
{
    for (std::size_t i = 0; i < source.size(); ++i) {
        int match = -1;
        for (std::size_t j = 0; j < target.size(); ++j)
            if (EqualNoCase(target[j].label, source[i].label))
                match = static_cast<int>(j);
        if (match < 0) {
            kyLoadCase added = source[i];
            added.number = LastNumber(target) + 1;
            target.push_back(added);
            match = static_cast<int>(target.size()) - 1;
        }
        caseMap[static_cast<int>(i)] = match;
    }
}

// Expects the source in the target's units already, as ReadAppendSource delivers it. The source is
// not left as it was: its selection marks are rewritten on the way.
void AppendModel(CkyStruct& target, CkyStruct& source, const kyAppendOptions& options)
{
    const struct {
        int start, last;
        const char* word;
    } starts[] = {{options.startNode, LastNumber(target.m_Nodes), "Node"},
                  {options.startMember, LastNumber(target.m_Members), "Member"},
                  {options.startShell, LastNumber(target.m_Shell4s), "Shell"},
                  {options.startBrick, LastNumber(target.m_Bricks), "Brick"}};
    // Start numbers must lie above everything in use: with a last node 40, a start of 40 is
    // refused and 41 passes. The three-node shells have no start of their own in the options and
    // follow the target's highest number below.
    for (const auto& s : starts)
        if (s.start <= s.last)
            throw kyException(kyFormat("Start %s Id must be greater than or equal to %d", s.word, s.last + 1));

    CkyStruct& s = source;
    // The order matters. Selection comes first, then elements on frozen nodes lose their mark, and
    // the dependent records are marked last, once the choice of nodes and elements is final.
    SelectUnfrozen(s);
    int leftBehind = LeaveElementsOnFrozenNodes(s.m_Members, s.m_Nodes);
    leftBehind += LeaveElementsOnFrozenNodes(s.m_Shell3s, s.m_Nodes);
    leftBehind += LeaveElementsOnFrozenNodes(s.m_Shell4s, s.m_Nodes);
    leftBehind += LeaveElementsOnFrozenNodes(s.m_Bricks, s.m_Nodes);
    MarkDependentRecords(s, options.copyLoads);

    // One offset for each kind, from the records still marked now. Subtracting it from a copy's
    // number gives the number in the input file again, which the error texts below use.
    const int N = Offset(s.m_Nodes, options.startNode);
    const int M = Offset(s.m_Members, options.startMember);
    const int S4 = Offset(s.m_Shell4s, options.startShell);
    const int B = Offset(s.m_Bricks, options.startBrick);
    const int S3 = Offset(s.m_Shell3s, LastNumber(target.m_Shell3s) + 1);

    // Every copy is made before the first goes in, and the references checked before anything is changed.
    std::vector<kyNd> nodes;
    for (const kyNd& n : s.m_Nodes)
        if (Marked(n)) {
            kyNd c = n;
            // Both numbers are shifted, so that newNumber does not keep a value from the input
            // file.
            c.number = c.newNumber = n.number + N;
            c.x += options.insertion.x, c.y += options.insertion.y, c.z += options.insertion.z;
            nodes.push_back(c);
        }
    kyCopiedRecords copies = CopyMarkedRecords(s, {N, M, S3, S4, B}, options.copyLoads);

    // Matched on copies of the lists, so that a reference the input lacks stops the append before any list
    // of the target has grown.
    std::vector<kyMat> materials = target.m_Materials;
    std::vector<kySect> sections = target.m_Sections;
    std::vector<kyThick> thicknesses = target.m_Thicknesses;
    std::vector<kyBmRcCrit> beamCriteria = target.m_BmRcCrits;
    std::vector<kyColRcCrit> columnCriteria = target.m_ColRcCrits;
    std::vector<kyPlateRcCrit> plateCriteria = target.m_PlateRcCrits;
    std::vector<kySteelCrit> steelCriteria = target.m_SteelCrits;
    kyRecordMap mat = MatchKind(s.m_Materials, materials);
    kyRecordMap sect = MatchKind(s.m_Sections, sections);
    kyRecordMap thick = MatchKind(s.m_Thicknesses, thicknesses);
    kyRecordMap beam = MatchKind(s.m_BmRcCrits, beamCriteria);
    kyRecordMap column = MatchKind(s.m_ColRcCrits, columnCriteria);
    kyRecordMap plate = MatchKind(s.m_PlateRcCrits, plateCriteria);
    kyRecordMap steel = MatchKind(s.m_SteelCrits, steelCriteria);
    for (kyBm& m : copies.members) {
        const int number = m.number - M;
        m.mat = Translate(mat, m.mat, "member", number, "material");
        m.sect = Translate(sect, m.sect, "member", number, "section");
        // A member's criteria number belongs to one of two tables: class "C", in either case,
        // reads the column criteria and any other class the beam criteria. The wrong map would
        // give a valid number of an unrelated record.
        m.rcCriteria = TranslateCriteria(EqualNoCase(m.rcClass, "C") ? column : beam, m.rcCriteria);
        m.steelCriteria = TranslateCriteria(steel, m.steelCriteria);
    }
    for (kyShell3& e : copies.shell3s) {
        e.mat = Translate(mat, e.mat, "shell3", e.number - S3, "material");
        e.thickness = Translate(thick, e.thickness, "shell3", e.number - S3, "thickness");
    }
    for (kyShell4& e : copies.shell4s) {
        e.mat = Translate(mat, e.mat, "shell4", e.number - S4, "material");
        e.thickness = Translate(thick, e.thickness, "shell4", e.number - S4, "thickness");
        e.rcCriteria = TranslateCriteria(plate, e.rcCriteria);
    }
    for (kyBrick& e : copies.bricks)
        e.mat = Translate(mat, e.mat, "brick", e.number - B, "material");

    // From here on nothing is refused: the target takes the copies.
    std::map<int, int> caseMap;
    if (options.copyLoads) {
        MatchLoadCasesByLabel(caseMap, s.m_LoadCases, target.m_LoadCases);
        // Done after the matching, which may have added cases: each position in caseMap now has a
        // load list to receive the copies.
        target.m_CaseLoads.resize(target.m_LoadCases.size());
    }
    Append(target.m_Nodes, nodes);
    target.m_Materials = std::move(materials);
    target.m_Sections = std::move(sections);
    target.m_Thicknesses = std::move(thicknesses);
    target.m_BmRcCrits = std::move(beamCriteria);
    target.m_ColRcCrits = std::move(columnCriteria);
    target.m_PlateRcCrits = std::move(plateCriteria);
    target.m_SteelCrits = std::move(steelCriteria);

    std::string report;
    const std::pair<const kyRecordMap*, const char*> kinds[] = {
        {&mat, "materials"},
        {&sect, "sections"},
        {&thick, "thicknesses"},
        {&beam, "concrete beam design criteria"},
        {&column, "concrete column design criteria"},
        {&plate, "concrete plate design criteria"},
        {&steel, "steel design criteria"},
    };
    for (const auto& [map, words] : kinds) {
        // A kind with nothing to report gets no heading, so the message box stays away when all
        // the used properties agree.
        if (map->reported.empty())
            continue;
        report += kyFormat("The following %s in the input file have the same labels but different properties than "
                           "those in the current model:\n",
                           words);
        for (const auto& entry : map->reported)
            report += "   " + entry.second + "\n";
        report += "\n";
    }
    if (!report.empty())
        Say(report);

    // Turns a load case's position in the source into its position in the target. With copyLoads
    // off the map is empty, and a call would throw std::out_of_range.
    AppendCopiedRecords(target, copies, [&caseMap](std::size_t i) {
        return static_cast<std::size_t>(caseMap.at(static_cast<int>(i)));
    });
    if (options.copyLoads) {
        std::string existing;
        for (const kyLoadComb& comb : s.m_LoadCombs) {
            // Combinations are matched by label alone. The target's own is kept, and the input's
            // is dropped and named to the user. Those added in this loop count as taken too, so a
            // label repeated in the input goes in once.
            const bool taken = std::any_of(target.m_LoadCombs.begin(), target.m_LoadCombs.end(),
                                           [&](const kyLoadComb& t) { return EqualNoCase(t.label, comb.label); });
            if (taken)
                existing += "   " + comb.label + "\n";
            else
                target.m_LoadCombs.push_back(comb);
        }
        if (!existing.empty())
            Say("The following load combinations already exists in the current model:\n" + existing);
    }
    if (leftBehind > 0)
        Say(kyFormat("%d elements of the input file were not appended: they are on frozen nodes, which are not.",
                     leftBehind));

    // The copied nodes still carry the mark that chose them. It is cleared together with the
    // target's earlier selection, so the append ends with nothing selected.
    target.SelectAll(0, 0);
    if (options.mergeNodes)
        target.Merge(0);
}

// Gives the caller a model of its own, or null when the file does not open or its units cannot be
// converted. In the second case the reason has already been shown.
std::unique_ptr<CMainDoc> ReadAppendSource(const std::string& path, const kyUnit& to)
{
    auto source = std::make_unique<kyAppendSource>();
    if (!source->OpenModelFile(path))
        return nullptr;
    // The file's values are converted whatever the open model's flags say of later changes of its units.
    kyUnit converted = to;
    // Set on a copy, because the caller's flags have to survive for the assignment below.
    std::fill(std::begin(converted.convert), std::end(converted.convert), 1);
    try {
        source->ConvertUnits(source->m_Unit, converted);
    } catch (const kyException& e) {
        GetHost().MessageBox(e.message, "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return nullptr;
    }
    // The model takes the units as the caller gave them, with their own flags, and not the copy
    // whose flags were all set for the conversion.
    source->m_Unit = to;
    return source;
}
