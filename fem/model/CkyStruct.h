// The structural model and the front of the analysis engine: every model table, the model-wide settings,
// the solver window and log, and all analysis and design results. The model document derives from it;
// undo snapshots and the model an analysis run works on are further CkyStruct objects filled by copy_input.
// The part the element groups use (their tables, settings and analysis state, the solver rows and the log)
// is its base CkyModelData.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "fem/model/CkyModelData.h"
#include "fem/model/kyCombResult.h"
#include "fem/system/kyIntTable.h"
#include "fem/system/kySparseSolver.h"
#include "qfloat128/double128.h"
#include "rc/P_M_Sect.h"
#include "rc/kyBarDatabase.h"
#include "rc/kyConcreteSection.h"
#include "tools/kvsClock.h"
#include "tools/kvsText.h"
#include "tools/kyCriteriaRecords.h"
#include "tools/kyDesignResultRecords.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyMesh.h"
#include "tools/kyPoint.h"
#include "tools/kyPropertyRecords.h"
#include "tools/kyReport.h"
#include "tools/kyResultRecords.h"
#include "tools/kySpectrum.h"
#include "tools/kyUnit.h"

// The unit of a field of the model's input, as ConvertUnits treats it.
enum class kyFieldUnit {
    None,       // labels, numbers, flags, angles, ratios, percentages and factors: kept as they are
    Length,     // a length; for a point, each coordinate
    LengthList, // span texts in the list syntax ("20@5"): each spacing is a length, rewritten in place
    Records,    // a table or structure whose records ConvertUnits converts field by field
};
template <kyFieldUnit U> using kyFieldUnitTag = std::integral_constant<kyFieldUnit, U>;

// Asks a constructor for a model that reads no file: undo snapshots and the copies runs work on only ever
// receive copy_input, so they need no rebar databases.
struct kyNoFileInput_t {
    explicit kyNoFileInput_t() = default;
};
inline constexpr kyNoFileInput_t kyNoFileInput{};

// The names of the model types, by CkyStruct::m_nModelType.
extern const std::array<const char*, 8> ModelTypeNames;

// A line to stderr when the environment variable OSTREL_DEBUG is set; nothing otherwise.
void DebugTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The last element numbers of a model before an edit added to it (0: none), for the merge after the edit.
struct kyMergeOlder {
    int members = 0, shell4s = 0, bricks = 0;
};

class CkyStruct : public CkyModelData {
public:
    // A new model; loads the rebar databases from "RcSections.ini" in the data folders.
    CkyStruct();
    // A new model reading no file.
    explicit CkyStruct(kyNoFileInput_t);
    // A new model with the rebar databases of the file given; an empty path reads nothing.
    explicit CkyStruct(const std::filesystem::path& barDatabaseFile);
    // Virtual: documents derive from the model and may be deleted through it.
    virtual ~CkyStruct();

private:
    // A model reading no file that writes the log of another (SaveInputData).
    CkyStruct(kyNoFileInput_t, CkyModelData& logOwner);

public:
    // Copies go through copy_input, which takes the input only.
    CkyStruct(const CkyStruct&) = delete;
    CkyStruct& operator=(const CkyStruct&) = delete;

    // The input part of src (records and settings); results and run state stay as they are.
    CkyStruct& copy_input(const CkyStruct& src);
    // The model's input, declared once: f(name, member pointer, unit tag) for each field in declaration
    // order. copy_input copies exactly these; every other member is run state, analysis state or results.
    template <typename F> static void ForEachInputField(F&& f);

    virtual bool IsEmptyDocument() { return m_bEmptyDocument; }
    // One kyCaseLoad per load case; existing ones keep their loads.
    virtual void OnAddMoreLoadCase();
    // One kyCombResult per load combination.
    virtual void OnAddMoreLoadCombination();

    int GetSolver() const { return m_nSolver; }

    // Lists the memory a solution needs and the memory available; the stream is not written. Returns 1.
    int memcheck(std::ostream& log, std::int64_t requiredKB);
    // Rebuilds m_NodeMembers from the members in vector order.
    void GetNodeBeamsMap();

    // Results.
    bool HasStaticSolution() const;
    bool EigenSolution() const { return !m_EigenResults.empty(); }
    bool ResponseSpectrumSolution() const { return !m_SpectrumResults.empty(); }
    bool HasAreaLoads() const;
    // Resets the nonlinear state of members and springs before a combination is solved.
    void InitializeComb(int comb);
    void ClearStaticResult();
    void ClearResult();
    void ClearFrequencyResult();
    void ClearResponseSpectrumResult();
    void ClearConcreteResult();
    void ClearSteelResult();

    // Companion files (log, result side files, images, results text) are named from the model's path
    // without its extension, so a model file called "frame.log" or "frame.rst" would be overwritten or
    // deleted by its own companion. NamesModelFile tells; CompanionIsModelFile also says so to the user.
    bool NamesModelFile(const std::string& companion) const;
    bool CompanionIsModelFile(const std::string& companion) const;

    // Model tools, one group per source file (insert new groups below this line).
    // Design runs over the whole model (fem/design/).
public:
    // The units the design libraries compute in: the internal system with forces in kips, moments in kip-ft,
    // plate moments in kip-ft/ft and moduli in ksi.
    static kyUnit GetDesignUnit();
    // 1 when the run completed, 0 when it was refused or the design input is invalid; record lookups and an
    // abort throw kyException. The run works on a copy in the design units: the model gets only the design's
    // results, and a run that fails or throws leaves it exactly as it was.
    int ExecuteConcreteDesign();
    int ExecuteSteelDesign();
    // Equivalent uniform moment factor from the end moments; 1 with transverse load.
    static double CalcCm(double Ma, double Mb, int transverse);
    // out[0] (out[1]): 1 when the member carries load along its local y (z) axis in combination comb.
    void CheckTransverseLoad(int out[2], const kyBm& member, int comb) const;
    // Moment-gradient factor of the unbraced segment holding the station x (length units from node 1).
    double CalcCb(const kyBmVMD& diagram, double L, double Lb, double x) const;
    double CalcSegmentCb(const kyBmVMD& diagram, double L, double xa, double xb) const;
    // The width of the column supporting a beam end (end 0 node 1, 1 node 2); 0 when none or switched off.
    void CalcBeamSupportWidth(double& width, const kyBm& beam, int end) const;
    // Adds the candidate column sections of one material, section and criteria to the map by name.
    void GenerateColumnSections(std::map<std::string, kyConcreteSection>& sections, const kyMat& mat,
                                const kySect& sect, const kyColRcCrit& crit);

protected:
    void BeamConcreteDesign();
    void PlateConcreteDesign();
    void GenerateAllColumnSections();
    void ColumnConcreteDesign();
    void ConcreteShearDesign();
    void MemberSteelDesign();

public:
    // Frequency analysis run (CkyStructExecuteFrequency.cpp; masses and modes in CkyStructModalResults.cpp).
public:
    // 1 when the run completed (massesOnly: after the masses calculated from loads were built), 0 when the input
    // was invalid or no mass exists; kyException for every other failure. The run works on a copy of the model:
    // a throw leaves the model, its earlier results too, exactly as it was.
    int ExecuteFrequency(bool massesOnly);

private:
    // How the modes of a frequency run ended.
    enum class kyModesEnd { NoMasses, Completed, Buckled, NotSettled };
    // The masses and modes, on the run's copy of the model in internal units; never on a document.
    kyModesEnd SolveFrequency(bool massesOnly);

public:
    // Set by the response spectrum command before ExecuteFrequency: each mode's spectrum response follows.
    int m_bResponseSpectrumRequested = 0;
    // Response spectrum: inertia load cases, modal combination and its share in the combinations
    // (CkyStructResponseSpectrum.cpp, CModalCombination.cpp).
public:
    friend class CModalCombination;
    // Combines the inertia combinations' results into m_WorkResult; false without modal spectrum results.
    bool GetResponseSpectrumResults();
    // One "Earthquake-E" case and one combination per excited direction and mode, loaded at the mass DOFs.
    void ConvertInertiaForces();
    // Recomputes the spectrum result and adds it, times each factor, into the combinations.
    void CalcModalCombinationResult();
    // Adds the spectrum result as it stands; each call adds it once more. Always true.
    bool AddResponseSpectrumResults();
    bool HasResponseSpectrumLoadCombination() const;
    bool IsResponseSpectrumLoadCombination(int comb) const;
    bool IsPerformingSpectrumAnalysisInDirection(int direction) const { return m_dDirectionFactor[direction] != 0.0; }
    // The settings m_WorkResult was combined with; a change of any of them makes the cache stale.
    struct kySpectrumCombSettings {
        int method = -1;
        double damping = 0.0;
        std::array<double, 3> factors{};
        int dominantSign = 0;
        bool operator==(const kySpectrumCombSettings&) const = default;
    };
    kySpectrumCombSettings m_SpectrumCombSettings;

public:
    // Shell and brick stresses at nodes, Wood-Armer plate moments (CkyStructStresses.cpp).
    // A shell's local axes from its record and its four corner nodes (CkyShell4Group::GetLocalAxis).
    using kyShellAxesFn = void (*)(kyPoint (&axes)[3], const kyShell4& shell, const kyNd (&corners)[4]);

protected:
    // The element groups leave one record per shell (brick) with its own values in the combination's list;
    // these turn it into the list of the stress averaging mode: mode 1 and 2 average, any other keeps the
    // elements' own values. Inactive elements get records of zeros and add nothing to their neighbours.
    void ShellStressesAtNodes(int comb, kyShellAxesFn localAxes);
    void BrickStressesAtNodes(int comb);
    // Corner values averaged over the active shells at each node; in mode 2 only over shells whose local axes
    // agree. Centres become the mean of the four corners; surface stresses follow with each shell's thickness.
    void AverageShellStresses(int comb, kyShellAxesFn localAxes);
    // Node values averaged over the active bricks at each node; centres become the mean of the eight nodes.
    void AverageBrickStresses(int comb);
    // m_WoodArmerMoments: per shell and point the largest bottom and smallest top design moments over the
    // combinations marked for concrete design, with the combination of each.
    void CalcRcWoodArmerMoment();

public:
    // Loads, springs, supports and constraints; static result recovery (CkyStructBoundary.cpp, CkyStructOutput.cpp).
public:
    // Stiffness of every element group and of the rigid diaphragms; comb -1 outside a nonlinear combination.
    void ProcessElementGroupStiffness(struct kySolutionData& data, class CkyBmGroup& beams, int comb);
    // Nodal and member loads of the combination, added into its load vector (which the caller zeroed).
    void ProcessNodalAndElementLoads(int comb, class CkyBmGroup& beams);
    void ProcessNdLoads(int comb);
    // Imposed support displacements times the penalty into the combination's load vector.
    void ProcessForcedDisplacements(struct kySolutionData& data, const double128& penalty, int comb);
    // The largest diagonal term of the assembled stiffness, not below 0.
    double ComputeMaxStiffnessTerm(const struct kySolutionData& data) const;
    // Supports and constraints by the penalty, coupled springs and nodal, line and shell springs.
    void ProcessBoundary(struct kySolutionData& data, const double128& penalty, int comb);
    // Copies the diagonal for the stability check; kyException when a term is not above 0.
    void CheckDiagonalStiffnessTerm(struct kySolutionData& data);
    // True when the spring component is out of the current combination (and marks it when it just dropped).
    bool IsSpringFailed(kySpring& spring, int dof, const kyResult6Val& previous, bool check);
    // The full symmetric 6 x 6 matrix, by rows.
    static void GetCoupledSpringStiffness(double k[36], const kyCoupledSpring& spring);
    void Output_All(int comb, class CkyBmGroup& beams);
    void AllDisplacement(int comb);
    void AllSuptReactions(int comb, const double128& penalty);
    void AllMultiDofConstraintForces(int comb, const double128& penalty);
    void AllNodalSpringReactions(int comb);
    void AllNodalCoupledSpringReactions(int comb);
    void AllBeamSpringReactions(int comb);
    void AllShell4SpringReactions(int comb);
    void AllBeamSegmental(int comb);
    void _SuptReactions(double r[6], const kySupt& support, const double128& penalty, int comb) const;
    void _MultiDofConstraintForces(kyMultiDofConstraintForce& out, const kyMultiDofConstraint& constraint,
                                   const double128& penalty, int comb) const;
    // nodes: sequence indices of the spring's count nodes; the reaction is per unit length or area for count > 1.
    void _SpringReactions(double r[6], const int* nodes, int count, const kySpring& spring, int comb) const;
    // The member's loads of the combination with its stored end forces as local point loads at the ends.
    void GetBeamLoads(std::vector<kyPtLoad>& points, std::vector<kyLnLoad>& lines, int member, int comb) const;
    // Equation numbering, skyline profile and lost digits (CkyStructProfile.cpp, CkyStructSolutionStability.cpp).
public:
    // Sequence indices 1..count in vector order for nodes and every element kind; numbers stay as they are.
    void AutoRenumberNodesAndElements();
    // Equation numbers, location vectors, heights and pointers; returns the number of skyline terms.
    int ProcessElementConnectivity(struct kySolutionData& data);
    // Fills m_ppEquationNumbers and m_nEquations node by node in node order.
    void GetIds();
    // Node number and freedom (1..6) of an equation; both unchanged when no freedom has it.
    void FindDof(int& node, int& dof, int nodes, int equation) const;
    void find_equation(int& node, int& dof, int equation) const override
    {
        FindDof(node, dof, static_cast<int>(m_Nodes.size()), equation);
    }
    // Skyline arrays of the solver setting's precision; kind 1 (frequency) adds the eigen copy, kind 2 (frequency
    // whose stiffness goes to the modes as it stands) has the eigen banner without the copy.
    void AllocateStiffnessMemory(struct kySolutionData& data, int kind, int terms);
    // Lists the digits lost by the factorization; kyException when too many are lost and the run is not
    // told to go on.
    void CheckSolutionStability(struct kySolutionData& data);
    // Static analysis run and its nonlinear stop test (CkyStructExecuteStatic.cpp).
    // 1 when the run completed, 0 when the input check failed; kyException for every other failure. The run
    // works on a copy of the model: a throw leaves the model, its earlier results too, exactly as it was.
    int ExecuteStatic();
    // The same run on the sparse direct solver (solver setting 2; ExecuteStatic hands it over).
    int ExecuteStaticSparse();
    // Logical processors of the machine, at least 1.
    static int GetNumberOfCPUs();
    // The body both entries share; the sparse one differs in its messages and solver set-up.
    int RunStatic(bool sparse);

private:
    // How a combination of the static run ended; anything but Converged is reported at the end of the run.
    enum class kyCombEnd { Converged, Buckled, NotConverged, Failed };
    // The solution of every combination, on the run's copy of the model in internal units; never on a document.
    std::vector<kyCombEnd> SolveStatic(bool sparse);
    // The rows and log lines that say how the combinations ended, and the run's total time.
    void ReportStaticEnds(const std::vector<kyCombEnd>& ends, kyClock::time_point start);

public:
    // True when the iteration of a nonlinear combination is to end; also stores its displacements.
    // converged, when given, tells whether the last iteration settled (not merely ran out of iterations).
    bool CheckNonlinearStop(int iteration, int comb, class CkyBmGroup& beams, bool* converged = nullptr);
    // The largest change of a member's axial force since the last iteration, relative to the largest force.
    double GetBeamAverageAxialForce(int comb);
    // Member diagram reading and result envelopes (CkyStructDiagramAt.cpp, CkyStructEnvelopes.cpp).
protected:
    // The diagram at x (a fraction of the length), interpolated between stations; kyException outside it.
    kyVMD GetVMD_At(const std::vector<kyVMD>& diagram, double x) const;
    kyMaxVMD GetMaxVMD_At(const std::vector<kyMaxVMD>& diagram, double x) const;

public:
    // Envelopes over the combinations whose bit is set; empty when none is set or nothing was solved.
    void CalcNodalDisplacementEnvelope(std::vector<kyEnvelopeValue6>& result, const std::vector<bool>& combs) const;
    void CalcSupportReactionEnvelope(std::vector<kyEnvelopeValue6>& result, const std::vector<bool>& combs) const;
    void CalcBeamEnvelopVMD(std::vector<kyEnvelopeBmVMD>& result, const std::vector<bool>& combs) const;

protected:
    void CalcMaxBeamVMD(std::vector<kyMaxBmVMD>& result, const std::vector<bool>& combs);
    // m_RcEnvelopes over the combinations marked for concrete design.
    void CalcRcBeamEnvelop();

public:
    // Rigid diaphragms and their links (CkyStructDiaphragms.cpp).
    // Rebuilds m_DiaphragmLinks; kyException for an invalid diaphragm, coincident linked nodes or a missing node.
    void CreateDiaphragmLinks();
    // The nodes of a diaphragm of type 1 to 3 (the plane through its node 1) in node order, its node 1 and the
    // axis normal to the plane.
    void GetRegularDiaphragmNodes(std::vector<kyNd>& nodes, kyNd& reference, int& axis, const kyDiaphragm& d) const;
    // Appends the links of one diaphragm, numbered on from linkCount.
    void CreateLinks(const std::vector<kyNd>& nodes, int& linkCount, const kyPoint& normal);
    // Adds the stiffness of the links to the global matrix of the solution data.
    void ProcessDiaphragmStiffness(struct kySolutionData& data);
    // Rigid link section (CkyStructRigidLink.cpp).
    // Adds the section "RIGID_LINK" when there is none; false when it exists.
    bool SafeCreateRigidLinkSection();
    // The "RIGID_LINK" section with properties far above those of the other sections.
    kySect GetRigidLinkSection() const;
    // Local loads in global axes (ConvertAllLocalLoadsToGlobalLoads.cpp).
    // Rewrites member point and line loads and 4-node shell loads of every case in global axes.
    void ConvertAllLocalLoadsToGlobalLoads();
    // Area load conversion (CkyStructAreaLoads.cpp).
    // Appends the line loads made from the area loads of one load case; false for a case out of range or when
    // a warning was logged. Throws kyException, leaving the case as it was, on an invalid area load.
    bool ConvertAreaLoads(int caseIndex, bool removeAreaLoads, bool mergeFirst);
    // Unit conversion of the model and the copy a run works on (CkyStructUnits.cpp).
    class kyRunCopy; // kyRunCopy.h: the model an analysis or design run works on, made from this one
    // Which results a run reads from the model before it and hands back to it after.
    enum class kyRunKind { Static, Frequency, FrequencyMassesOnly, SteelDesign, ConcreteDesign };

protected:
    // Sets m_bSuppressedDof from m_nModelType.
    void FindSuppressedDofs();
    // A new model holding this one's input and the run state a run reads (interactivity, solver window,
    // spectrum request); no results and no paths, so it can touch none of this model's files.
    std::unique_ptr<CkyStruct> SaveInputData();
    // Copies the saved input back.
    void RestoreInputData(const CkyStruct& saved);
    // Replaces this model's results of a run of the kind by those of the run's copy, moved, not copied; the
    // copy must be in this model's units by then.
    void RestoreResults(CkyStruct& run, kyRunKind kind);
    // Multiplies every unit-bearing value, results included, by its category's factor; m_Unit is left alone.
    // Throws kyException, changing nothing, when a unit index of either system is invalid.
    void ConvertUnits(const kyUnit& from, const kyUnit& to);

public:
    // Model repair (CkyStructRepair.cpp).
protected:
    // Clears the results, adds the default records, drops records that refer to missing ones (one log
    // line each) and resets out-of-range current indexes.
    void RepaireData();

public:
    // Merging coincident nodes and duplicate elements (CkyStructMerge.cpp).
    // Report mode 1 shows both summaries, 0 only those with a count that is not zero, others nothing.
    // Elements numbered up to `older`'s numbers were in the model before an edit added copies: of duplicates,
    // such an element stays with its own loads, and those of the copies it replaces are dropped.
    void Merge(int report, const kyMergeOlder& older = {});
    int MergeNodes();
    int MergeBeams(int older = 0);
    int MergeShell4s(int older = 0);
    int MergeBricks(int older = 0);

    // Input check before an analysis (CkyStructInputCheck.cpp).
    // 1 when the model may be solved; analysisKind 1 for the frequency run; skipLengthRatios asks nothing
    // about member and shell length variation.
    int CheckInputData(int analysisKind, bool skipLengthRatios);

    // Input checks before the design runs (CkyStructDesignInputCheck.cpp). 1 when the design may go ahead.
    int CheckRcDesignInputData();
    int CheckSteelDesignInputData();

    // Whole-model selection (CkyStructSelect.cpp).
    // select set: selects (toggle 0) or reverses (toggle set) nodes and elements only; select 0: clears or
    // reverses every record with a status word. Frozen records are never touched.
    void SelectAll(int select, int toggle);
    // Removal of collapsed elements and unused nodes (CkyStructRemove.cpp).
    // Assigns the numbers of members, 4-node shells and bricks removed.
    void RemoveInvalidElements(int& nMembers, int& nShell4s, int& nBricks);
    // Returns the number of nodes removed; clears the selection.
    int RemoveOrphanedNodes();
    // Node order reversal (CkyStructReverse.cpp): turns the selected elements around, then clears the selection.
    void ReverseNodeOrder();
    // Renumbering (CkyStructRenumber.cpp): every record of the kind takes its newNumber and every reference to it
    // follows. kyException, changing nothing, when two records would get one number.
    void RenumberNodes();
    void RenumberBeams();
    void RenumberShells(); // 3-node and 4-node shells, each kind by its own numbers
    void RenumberBricks();
    // Splitting members (CkyStructSplit.cpp). Selected, unfrozen members are cut into pieces in a line: piece 1
    // keeps the member's number, new nodes and pieces are numbered above the highest; loads, releases and line
    // springs follow the pieces.
    void ExplodeBeam(std::vector<double>& lengths, int count); // equal pieces when lengths is empty
    void ExplodeBeamAtNodes();
    // Rigid end pieces of the given section; the middle piece keeps the member's section.
    void CreateBeamRigidOffset(double start, double end, int section);
    // Piece i takes the number of sections[i].
    void NonPrismaticBeam(std::vector<double>& lengths, const std::vector<kySect>& sections);
    // The load rules of a split: a member of `length` cut into `lengths`, whose pieces are `pieces`.
    static void split_ptload(bool& moved, std::vector<kyPtLoad>::iterator first, std::vector<kyPtLoad>::iterator last,
                             double length, const std::vector<double>& lengths, const std::vector<kyBm>& pieces);
    static void split_lnload(std::vector<kyLnLoad>& out, std::vector<kyLnLoad>::const_iterator first,
                             std::vector<kyLnLoad>::const_iterator last, double length,
                             const std::vector<double>& lengths, const std::vector<kyBm>& pieces);
    static void split_memberthermalload(std::vector<kyThermalLoad>& out,
                                        std::vector<kyThermalLoad>::const_iterator first,
                                        std::vector<kyThermalLoad>::const_iterator last, double length,
                                        const std::vector<double>& lengths, const std::vector<kyBm>& pieces);

private:
    struct kyMemberSplit {
        std::vector<double> lengths; // pieces from the first node
        std::vector<int> innerNodes; // existing nodes at the joints; new nodes are made where there are none
        std::vector<int> sections;   // per piece; a number not above 0 keeps the member's section
    };
    // Whether a member (of length L) is to be split, and how.
    using kySplitPlanner = std::function<bool(const kyBm& member, double L, kyMemberSplit& split)>;
    // Returns the number of members added.
    int SplitMembers(const kySplitPlanner& plan);

public:
    // Extrusion and revolution (CkyStructExtrude.cpp): they only add records. The level-k (ring-k) copy of node n
    // is numbered n + k * nodeStep; new elements are numbered on from the first number given.
    // Nodes become members, members 4-node shells, 4-node shells bricks, swept along the direction by the running
    // sums of the distances.
    void ExtrudeNodes(const std::vector<kyNd>& nodes, const std::vector<double>& distances, kyPoint direction,
                      int nodeStep, int firstMember);
    void ExtrudeBeams(const std::vector<kyNd>& nodes, const std::vector<kyBm>& members,
                      const std::vector<double>& distances, kyPoint direction, int nodeStep, int memberStep,
                      int firstShell);
    void ExtrudeShell4s(const std::vector<kyNd>& nodes, const std::vector<kyShell4>& shells,
                        const std::vector<double>& distances, kyPoint direction, int nodeStep, int shellStep,
                        int firstBrick);
    // About global Y from startAngle to endAngle (degrees) in equal steps; a node keeps its height and its radius
    // from the axis. On a full circle the last ring lies on the source nodes for the caller's merge to close.
    void RevolveBeams(const std::vector<kyNd>& nodes, const std::vector<kyBm>& members, double startAngle,
                      double endAngle, int steps, int nodeStep, int memberStep, int firstShell);
    void RevolveShell4s(const std::vector<kyNd>& nodes, const std::vector<kyShell4>& shells, double startAngle,
                        double endAngle, int steps, int nodeStep, int shellStep, int firstBrick);

protected:
    // Frees the equation numbers and load vectors kept between runs.
    void ClearSolverData();
    // True when terms 1..m_nEquations of v are all zero (then a warning row is listed).
    bool CheckNonzeroLoadVector(std::span<const double128> v);

private:
    void init_defaults();
    void load_bar_databases(const std::filesystem::path& file);

public:
    // Run state and bookkeeping
    bool m_bInteractive = true;
    std::map<int, std::vector<int>> m_NodeMembers;
    bool m_bEmptyDocument = true;
    std::string m_strPath;      // model path without extension; side files append ".uni", ".log", ".htm"
    std::string m_strModelFile; // the model file itself (empty when unnamed); no companion may name it
    kyUnit m_Unit;
    bool m_bInternalUnits = false;

    // General information
    std::string m_strModelName;
    std::string m_strCompany;
    std::string m_strEngineers;
    std::string m_strNotes;

    // Drawing grid
    kyPoint m_GridOrigin;
    int m_nGridAxis = 2;
    double m_dGridAngle = 0.0; // degrees
    std::array<std::string, 3> m_strGridSpan;
    std::vector<kyNd> m_GridPoints;

    // Analysis and data settings
    int m_bRigidDiaphragms = 1;
    int m_bOutOfCore = 0;
    unsigned int m_nMaxIterations = 10;
    double m_dAxialTolerance = 0.5; // percent
    int m_nStressAveraging = 1;
    int m_nModes = 1;
    double m_dEigenTolerance = 0.001;
    int m_nMaxSubspaceIterations = 18;
    int m_nIterationVectors = 8;
    int m_bLoadsToMasses = 1;
    std::array<int, 6> m_bSuppressedDof{}; // UX UY UZ RX RY RZ, derived from the model type
    int m_bShowSelected = 0;
    double m_dTolerance = 0.01;
    int m_nUndoLevels = 200;
    unsigned int m_nMemberSegments = 20;
    int m_nStressLocation = 0;
    double m_dRoundOff = 1e-10;
    double m_dDiaphragmFactor = 10000.0;
    int m_nCurrentLoadCase = 0;
    int m_nFrequencyComb = 0;
    int m_bSaveResults = 1;
    int m_bLocked = 0;
    int m_bZVertical = 0;
    int m_nStoredValue1 = 920; // carried in the model file only
    int m_nStoredValue2 = 720;
    int m_nCurrentMaterial = 0;
    int m_nCurrentSection = 0;
    int m_nCurrentThickness = 0;

    // Model tables, sorted by number unless noted
    std::vector<kyLevel> m_Levels;
    std::vector<kySupt> m_Supports;
    std::vector<kyShell3> m_Shell3s;
    std::vector<kyLink> m_DiaphragmLinks; // derived from the diaphragms; not saved, not copied
    std::vector<kySpring> m_NodalSprings;
    std::vector<kyCoupledSpring> m_CoupledSprings;
    std::vector<kySpring> m_LineSprings;
    std::vector<kySpring> m_Shell3Springs;
    std::vector<kySpring> m_Shell4Springs;
    std::vector<kyMasterSlave> m_MasterSlaves; // in the order made
    std::vector<kyNdLoad> m_LoadMasses;        // made by the frequency run; not saved, not copied
    std::vector<kyNdLoad> m_Masses;            // by node, several per node allowed
    std::vector<kyDiaphragm> m_Diaphragms;
    std::vector<kyMultiDofConstraint> m_MultiDofConstraints;
    std::vector<kyNamedSelection> m_NamedSelections;
    std::vector<kyNamedView> m_NamedViews;

    // Concrete design settings
    int m_nBarDatabase = -1;
    std::vector<kyBarDatabase> m_BarDatabases; // not copied
    int m_nAciEdition = 5;
    int m_nBiaxialSteps = 16;
    int m_nNeutralAxisSteps = 50;
    int m_nAxialSteps = 20;
    int m_bExcludeDisplacedConcrete = 1;
    double m_dColumnMinRatio = 0.01;
    double m_dColumnMaxRatio = 0.08;
    int m_nSustainedComb = -1;
    int m_bRcCmOne = 0;
    int m_bIgnoreShearCompression = 0;
    int m_bRcColumnEndsOnly = 0;
    int m_bMinimumMoment = 1;
    double m_dSlabBottomMinRatio = 0.18; // percent
    double m_dSlabTopMinRatio = 0.0;
    int m_bAutoSupportWidths = 1;
    int m_nRcStoredValue = 0;
    int m_nCurrentBmRcCrit = 0;
    int m_nCurrentColRcCrit = 0;
    int m_nCurrentPlateRcCrit = 0;
    std::vector<kyBmRcCrit> m_BmRcCrits;
    std::vector<kyColRcCrit> m_ColRcCrits;
    std::vector<kyPlateRcCrit> m_PlateRcCrits;

    // Steel design settings
    int m_nSteelCode = 0;
    int m_bSteelCmOne = 0;
    int m_bSteelColumnEndsOnly = 0;
    double m_dConnectorDistance = 0.0;
    int m_nCurrentSteelCrit = 0;
    int m_bConsiderB1 = 1;
    int m_bDirectDesign = 0;
    int m_bPoolSectionsOnly = 0;
    int m_nMaxCandidates = 10;
    double m_dTotalDeflectionRatio = 240.0;
    double m_dLiveDeflectionRatio = 360.0;
    int m_bAdjustDeflectionRatios = 1;
    std::vector<kySteelCrit> m_SteelCrits;
    std::set<std::string, CStringCompareNoCase> m_SectionPool;

    // Response spectrum settings
    std::array<int, 3> m_nSpectrumIndex{};
    int m_bDominantModeSign = 0;
    std::array<kySpectrum, 3> m_Spectra;
    int m_bInertiaConverted = 0;
    double m_dDamping = 0.05;
    std::array<double, 3> m_dDirectionFactor{1.0, 0.0, 0.3};
    int m_nModalCombination = 0; // 0 CQC, 1 SRSS, 2 ABSSUM

    // Auto-mesh
    kyMesh m_Mesh{-1};
    int m_nMaxSubregions = 200;
    int m_nMaxCurvesPerTree = 150;
    int m_nMaxPointsPerTree = 150;
    int m_nMaxMeshNodes = 1000000;

    // Analysis state, owned by the solver code
    double128 m_Penalty;
    int m_bNonlinearElements = 0;
    int m_nLinearCombs = 0;
    std::unique_ptr<kySparseSolver> m_pSparseSolver; // factor kept from factorisation to the solutions

    // Results
    std::vector<kyMaxBmVMD> m_RcEnvelopes;
    std::vector<kyBmRcResult> m_BmRcResults;
    std::vector<kyConcreteSection> m_ColumnSections;
    std::vector<P_M_Sect> m_PMSections;
    std::vector<kyColRcResult> m_ColRcResults;
    std::vector<kyRcShearResult> m_RcShearResults;
    std::vector<kyWoodArmerMoment> m_WoodArmerMoments;
    std::vector<kyPlateRcResult> m_PlateRcResults;
    std::vector<kyEigenResult> m_EigenResults;
    std::vector<kyResponseSpectrumResult> m_SpectrumResults;
    kyEnvelopeReport m_EnvelopeReport;
    std::vector<kyEnvelopeBmVMD> m_EnvelopeDiagrams;
    std::vector<kySteelResult> m_SteelResults;
    kyCombResult m_WorkResult;
    kyResult6Val m_SpectrumBaseShear{-1}; // Fx Fy Fz Mx My Mz of the modal combination
};

// Adding a member to CkyStruct or CkyModelData: list it here when it is input (an undo step and the copy a
// run works on carry it), or with the members that are not input in the field-list test; that test
// fails until one of the two is done.
template <typename F> void CkyStruct::ForEachInputField(F&& f)
{
    constexpr kyFieldUnitTag<kyFieldUnit::None> none{};
    constexpr kyFieldUnitTag<kyFieldUnit::Length> length{};
    constexpr kyFieldUnitTag<kyFieldUnit::LengthList> lengthList{};
    constexpr kyFieldUnitTag<kyFieldUnit::Records> records{};
#define KY_INPUT_FIELD(member, unit) f(#member, &CkyStruct::member, unit)
    KY_INPUT_FIELD(m_Unit, none); // the system itself: the caller of ConvertUnits assigns the new one
    KY_INPUT_FIELD(m_bInternalUnits, none);

    KY_INPUT_FIELD(m_strModelName, none);
    KY_INPUT_FIELD(m_strCompany, none);
    KY_INPUT_FIELD(m_strEngineers, none);
    KY_INPUT_FIELD(m_strNotes, none);

    KY_INPUT_FIELD(m_GridOrigin, length);
    KY_INPUT_FIELD(m_nGridAxis, none);
    KY_INPUT_FIELD(m_dGridAngle, none);
    KY_INPUT_FIELD(m_strGridSpan, lengthList);
    KY_INPUT_FIELD(m_GridPoints, records);

    KY_INPUT_FIELD(m_bKirchhoffPlate, none);
    KY_INPUT_FIELD(m_bIncompatibleModes, none);
    KY_INPUT_FIELD(m_bShearDeformation, none);
    KY_INPUT_FIELD(m_bRigidDiaphragms, none);
    KY_INPUT_FIELD(m_bCrackedSections, none);
    KY_INPUT_FIELD(m_bOutOfCore, none);
    KY_INPUT_FIELD(m_nMaxIterations, none);
    KY_INPUT_FIELD(m_dAxialTolerance, none); // percent
    KY_INPUT_FIELD(m_nStressAveraging, none);
    KY_INPUT_FIELD(m_nModes, none);
    KY_INPUT_FIELD(m_dEigenTolerance, none);
    KY_INPUT_FIELD(m_nMaxSubspaceIterations, none);
    KY_INPUT_FIELD(m_nIterationVectors, none);
    KY_INPUT_FIELD(m_bLoadsToMasses, none);
    KY_INPUT_FIELD(m_nModelType, none);
    KY_INPUT_FIELD(m_bSuppressedDof, none);
    KY_INPUT_FIELD(m_bShowSelected, none);
    KY_INPUT_FIELD(m_dTolerance, length);
    // m_nUndoLevels, m_bLocked and m_bZVertical are the user's, not the model state's: undo never changes them.
    KY_INPUT_FIELD(m_nMemberSegments, none);
    KY_INPUT_FIELD(m_nStressLocation, none);
    KY_INPUT_FIELD(m_dRoundOff, none);
    KY_INPUT_FIELD(m_dDrillingFactor, none);
    KY_INPUT_FIELD(m_dDiaphragmFactor, none);
    KY_INPUT_FIELD(m_nCurrentLoadCase, none);
    KY_INPUT_FIELD(m_nFrequencyComb, none);
    KY_INPUT_FIELD(m_bSaveResults, none);
    KY_INPUT_FIELD(m_nSelfWeightCase, none);
    KY_INPUT_FIELD(m_nGravityAxis, none);
    KY_INPUT_FIELD(m_dSelfWeightFactor, none);
    KY_INPUT_FIELD(m_nSolver, none);
    KY_INPUT_FIELD(m_nStoredValue1, none);
    KY_INPUT_FIELD(m_nStoredValue2, none);
    KY_INPUT_FIELD(m_nCurrentMaterial, none);
    KY_INPUT_FIELD(m_nCurrentSection, none);
    KY_INPUT_FIELD(m_nCurrentThickness, none);

    KY_INPUT_FIELD(m_Materials, records);
    KY_INPUT_FIELD(m_Sections, records);
    KY_INPUT_FIELD(m_Thicknesses, records);
    KY_INPUT_FIELD(m_Levels, records);
    KY_INPUT_FIELD(m_Supports, records);
    KY_INPUT_FIELD(m_Nodes, records);
    KY_INPUT_FIELD(m_Members, records);
    KY_INPUT_FIELD(m_Shell4s, none);
    KY_INPUT_FIELD(m_Shell3s, none);
    KY_INPUT_FIELD(m_Bricks, none);
    KY_INPUT_FIELD(m_NodalSprings, records);
    KY_INPUT_FIELD(m_CoupledSprings, records);
    KY_INPUT_FIELD(m_LineSprings, records);
    KY_INPUT_FIELD(m_Shell3Springs, records);
    KY_INPUT_FIELD(m_Shell4Springs, records);
    KY_INPUT_FIELD(m_Releases, none);
    KY_INPUT_FIELD(m_MasterSlaves, none);
    KY_INPUT_FIELD(m_LoadCases, none);
    KY_INPUT_FIELD(m_LoadCombs, none);
    KY_INPUT_FIELD(m_CaseLoads, records);
    KY_INPUT_FIELD(m_Masses, records);
    KY_INPUT_FIELD(m_Diaphragms, none);
    KY_INPUT_FIELD(m_MultiDofConstraints, none);
    KY_INPUT_FIELD(m_NamedSelections, none);
    KY_INPUT_FIELD(m_NamedViews, none);

    KY_INPUT_FIELD(m_nBarDatabase, none);
    KY_INPUT_FIELD(m_nAciEdition, none);
    KY_INPUT_FIELD(m_nBiaxialSteps, none);
    KY_INPUT_FIELD(m_nNeutralAxisSteps, none);
    KY_INPUT_FIELD(m_nAxialSteps, none);
    KY_INPUT_FIELD(m_bExcludeDisplacedConcrete, none);
    KY_INPUT_FIELD(m_dColumnMinRatio, none);
    KY_INPUT_FIELD(m_dColumnMaxRatio, none);
    KY_INPUT_FIELD(m_nSustainedComb, none);
    KY_INPUT_FIELD(m_bRcCmOne, none);
    KY_INPUT_FIELD(m_bIgnoreShearCompression, none);
    KY_INPUT_FIELD(m_bRcColumnEndsOnly, none);
    KY_INPUT_FIELD(m_bMinimumMoment, none);
    KY_INPUT_FIELD(m_dSlabBottomMinRatio, none); // percent
    KY_INPUT_FIELD(m_dSlabTopMinRatio, none);
    KY_INPUT_FIELD(m_bAutoSupportWidths, none);
    KY_INPUT_FIELD(m_nRcStoredValue, none);
    KY_INPUT_FIELD(m_nCurrentBmRcCrit, none);
    KY_INPUT_FIELD(m_nCurrentColRcCrit, none);
    KY_INPUT_FIELD(m_nCurrentPlateRcCrit, none);
    KY_INPUT_FIELD(m_BmRcCrits, records);
    KY_INPUT_FIELD(m_ColRcCrits, records);
    KY_INPUT_FIELD(m_PlateRcCrits, records);

    KY_INPUT_FIELD(m_nSteelCode, none);
    KY_INPUT_FIELD(m_bSteelCmOne, none);
    KY_INPUT_FIELD(m_bSteelColumnEndsOnly, none);
    KY_INPUT_FIELD(m_dConnectorDistance, length);
    KY_INPUT_FIELD(m_nCurrentSteelCrit, none);
    KY_INPUT_FIELD(m_bConsiderB1, none);
    KY_INPUT_FIELD(m_bDirectDesign, none);
    KY_INPUT_FIELD(m_bPoolSectionsOnly, none);
    KY_INPUT_FIELD(m_nMaxCandidates, none);
    KY_INPUT_FIELD(m_dTotalDeflectionRatio, none);
    KY_INPUT_FIELD(m_dLiveDeflectionRatio, none);
    KY_INPUT_FIELD(m_bAdjustDeflectionRatios, none);
    KY_INPUT_FIELD(m_SteelCrits, records);
    KY_INPUT_FIELD(m_SectionPool, none);

    KY_INPUT_FIELD(m_nSpectrumIndex, none);
    KY_INPUT_FIELD(m_bDominantModeSign, none);
    KY_INPUT_FIELD(m_Spectra, none); // periods and accelerations in g
    // m_bInertiaConverted belongs to the results it was made from.
    KY_INPUT_FIELD(m_dDamping, none);
    KY_INPUT_FIELD(m_dDirectionFactor, none);
    KY_INPUT_FIELD(m_nModalCombination, none);

    KY_INPUT_FIELD(m_Mesh, records);
    KY_INPUT_FIELD(m_nMaxSubregions, none);
    KY_INPUT_FIELD(m_nMaxCurvesPerTree, none);
    KY_INPUT_FIELD(m_nMaxPointsPerTree, none);
    KY_INPUT_FIELD(m_nMaxMeshNodes, none);
#undef KY_INPUT_FIELD
}
