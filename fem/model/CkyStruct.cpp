#include "CkyStruct.h"

#include <fstream>
#include <sstream>
#include <sys/sysinfo.h>

#include "CkyRcManager.h"
#include "kvsHost.h"
#include "kyException.h"

CkyStruct::CkyStruct() : CkyStruct(kyNoFileInput)
{
    load_bar_databases(FindDataFile("RcSections.ini"));
}

CkyStruct::CkyStruct(kyNoFileInput_t)
{
    init_defaults();
}

CkyStruct::CkyStruct(const std::filesystem::path& barDatabaseFile) : CkyStruct(kyNoFileInput)
{
    if (!barDatabaseFile.empty())
        load_bar_databases(barDatabaseFile);
}

CkyStruct::~CkyStruct() = default;

void CkyStruct::init_defaults()
{
    // Every other default is the member's initialiser.
    if (GetHost().GetProfileInt("Preferences", "bUseZAsVertical", 0) != 0) {
        m_nGravityAxis = 2;
        m_bZVertical = 1;
    }
}

void CkyStruct::load_bar_databases(const std::filesystem::path& file)
{
    // The model is usable without rebar databases, so neither a missing nor a damaged file stops it.
    // The loader reports a file it cannot open itself; a second box here would only repeat it.
    try {
        if (CkyRcManager::bLoadBarDatabase(m_BarDatabases, m_nBarDatabase, file.string()))
            return;
    } catch (const kyException& e) {
        GetHost().MessageBox(kyFormat("%s in file %s.", e.message.c_str(), file.string().c_str()), "", kyMB_OK,
                             kyMB_ICONERROR, kyIDOK);
    }
    m_BarDatabases.clear();
    m_nBarDatabase = -1;
}

CkyStruct& CkyStruct::copy_input(const CkyStruct& src)
{
    if (&src == this)
        return *this;

    m_Unit = src.m_Unit;
    m_bInternalUnits = src.m_bInternalUnits;

    m_strModelName = src.m_strModelName;
    m_strCompany = src.m_strCompany;
    m_strEngineers = src.m_strEngineers;
    m_strNotes = src.m_strNotes;

    m_GridOrigin = src.m_GridOrigin;
    m_nGridAxis = src.m_nGridAxis;
    m_dGridAngle = src.m_dGridAngle;
    m_strGridSpan = src.m_strGridSpan;
    m_GridPoints = src.m_GridPoints;

    // Undo levels, the lock and the vertical axis are the user's, not the model state's: undo never
    // changes them.
    m_bKirchhoffPlate = src.m_bKirchhoffPlate;
    m_bIncompatibleModes = src.m_bIncompatibleModes;
    m_bShearDeformation = src.m_bShearDeformation;
    m_bRigidDiaphragms = src.m_bRigidDiaphragms;
    m_bCrackedSections = src.m_bCrackedSections;
    m_bOutOfCore = src.m_bOutOfCore;
    m_nMaxIterations = src.m_nMaxIterations;
    m_dAxialTolerance = src.m_dAxialTolerance;
    m_nStressAveraging = src.m_nStressAveraging;
    m_nModes = src.m_nModes;
    m_dEigenTolerance = src.m_dEigenTolerance;
    m_nMaxSubspaceIterations = src.m_nMaxSubspaceIterations;
    m_nIterationVectors = src.m_nIterationVectors;
    m_bLoadsToMasses = src.m_bLoadsToMasses;
    m_nModelType = src.m_nModelType;
    m_bSuppressedDof = src.m_bSuppressedDof;
    m_bShowSelected = src.m_bShowSelected;
    m_dTolerance = src.m_dTolerance;
    m_nMemberSegments = src.m_nMemberSegments;
    m_nStressLocation = src.m_nStressLocation;
    m_dRoundOff = src.m_dRoundOff;
    m_dDrillingFactor = src.m_dDrillingFactor;
    m_dDiaphragmFactor = src.m_dDiaphragmFactor;
    m_nCurrentLoadCase = src.m_nCurrentLoadCase;
    m_nFrequencyComb = src.m_nFrequencyComb;
    m_bSaveResults = src.m_bSaveResults;
    m_nSelfWeightCase = src.m_nSelfWeightCase;
    m_nGravityAxis = src.m_nGravityAxis;
    m_dSelfWeightFactor = src.m_dSelfWeightFactor;
    m_nSolver = src.m_nSolver;
    m_nStoredValue1 = src.m_nStoredValue1;
    m_nStoredValue2 = src.m_nStoredValue2;
    m_nCurrentMaterial = src.m_nCurrentMaterial;
    m_nCurrentSection = src.m_nCurrentSection;
    m_nCurrentThickness = src.m_nCurrentThickness;

    m_Materials = src.m_Materials;
    m_Sections = src.m_Sections;
    m_Thicknesses = src.m_Thicknesses;
    m_Levels = src.m_Levels;
    m_Supports = src.m_Supports;
    m_Diaphragms = src.m_Diaphragms;
    m_MultiDofConstraints = src.m_MultiDofConstraints;
    m_Nodes = src.m_Nodes;
    m_Members = src.m_Members;
    m_Shell4s = src.m_Shell4s;
    m_Shell3s = src.m_Shell3s;
    m_Bricks = src.m_Bricks;
    m_NodalSprings = src.m_NodalSprings;
    m_CoupledSprings = src.m_CoupledSprings;
    m_LineSprings = src.m_LineSprings;
    m_Shell3Springs = src.m_Shell3Springs;
    m_Shell4Springs = src.m_Shell4Springs;
    m_Releases = src.m_Releases;
    m_MasterSlaves = src.m_MasterSlaves;
    m_LoadCases = src.m_LoadCases;
    m_LoadCombs = src.m_LoadCombs;
    m_CaseLoads = src.m_CaseLoads;
    m_Masses = src.m_Masses;
    m_NamedSelections = src.m_NamedSelections;
    m_NamedViews = src.m_NamedViews;

    m_nBarDatabase = src.m_nBarDatabase;
    m_nAciEdition = src.m_nAciEdition;
    m_nBiaxialSteps = src.m_nBiaxialSteps;
    m_nNeutralAxisSteps = src.m_nNeutralAxisSteps;
    m_nAxialSteps = src.m_nAxialSteps;
    m_bExcludeDisplacedConcrete = src.m_bExcludeDisplacedConcrete;
    m_dColumnMinRatio = src.m_dColumnMinRatio;
    m_dColumnMaxRatio = src.m_dColumnMaxRatio;
    m_nSustainedComb = src.m_nSustainedComb;
    m_bRcCmOne = src.m_bRcCmOne;
    m_bIgnoreShearCompression = src.m_bIgnoreShearCompression;
    m_bRcColumnEndsOnly = src.m_bRcColumnEndsOnly;
    m_bMinimumMoment = src.m_bMinimumMoment;
    m_dSlabBottomMinRatio = src.m_dSlabBottomMinRatio;
    m_dSlabTopMinRatio = src.m_dSlabTopMinRatio;
    m_bAutoSupportWidths = src.m_bAutoSupportWidths;
    m_nRcStoredValue = src.m_nRcStoredValue;
    m_nCurrentBmRcCrit = src.m_nCurrentBmRcCrit;
    m_nCurrentColRcCrit = src.m_nCurrentColRcCrit;
    m_nCurrentPlateRcCrit = src.m_nCurrentPlateRcCrit;
    m_BmRcCrits = src.m_BmRcCrits;
    m_ColRcCrits = src.m_ColRcCrits;
    m_PlateRcCrits = src.m_PlateRcCrits;

    m_nSteelCode = src.m_nSteelCode;
    m_bSteelCmOne = src.m_bSteelCmOne;
    m_bSteelColumnEndsOnly = src.m_bSteelColumnEndsOnly;
    m_dConnectorDistance = src.m_dConnectorDistance;
    m_nCurrentSteelCrit = src.m_nCurrentSteelCrit;
    m_bConsiderB1 = src.m_bConsiderB1;
    m_bDirectDesign = src.m_bDirectDesign;
    m_bPoolSectionsOnly = src.m_bPoolSectionsOnly;
    m_nMaxCandidates = src.m_nMaxCandidates;
    m_dTotalDeflectionRatio = src.m_dTotalDeflectionRatio;
    m_dLiveDeflectionRatio = src.m_dLiveDeflectionRatio;
    m_bAdjustDeflectionRatios = src.m_bAdjustDeflectionRatios;
    m_SteelCrits = src.m_SteelCrits;
    m_SectionPool = src.m_SectionPool;

    m_nSpectrumIndex = src.m_nSpectrumIndex;
    m_bDominantModeSign = src.m_bDominantModeSign;
    m_Spectra = src.m_Spectra;
    m_dDamping = src.m_dDamping;
    m_dDirectionFactor = src.m_dDirectionFactor;
    m_nModalCombination = src.m_nModalCombination;

    m_Mesh = src.m_Mesh;
    m_nMaxSubregions = src.m_nMaxSubregions;
    m_nMaxCurvesPerTree = src.m_nMaxCurvesPerTree;
    m_nMaxPointsPerTree = src.m_nMaxPointsPerTree;
    m_nMaxMeshNodes = src.m_nMaxMeshNodes;
    return *this;
}

void CkyStruct::OnAddMoreLoadCase()
{
    m_CaseLoads.resize(m_LoadCases.size());
}

void CkyStruct::OnAddMoreLoadCombination()
{
    m_CombResults.resize(m_LoadCombs.size());
}

void CkyStruct::GetNodeBeamsMap()
{
    m_NodeMembers.clear();
    for (const kyBm& m : m_Members) {
        m_NodeMembers[m.node1].push_back(m.number);
        m_NodeMembers[m.node2].push_back(m.number);
    }
}

namespace {

struct kyMemoryStatus {
    std::int64_t physicalKB = 0;
    std::int64_t virtualKB = 0;
};

// Physical: what the kernel can give without swapping (MemAvailable). Virtual: that plus free swap,
// which is what a large allocation can be backed by.
kyMemoryStatus read_memory_status()
{
    std::int64_t memAvailable = -1, memFree = 0, buffers = 0, cached = 0, swapFree = 0;
    std::ifstream in("/proc/meminfo");
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key;
        std::int64_t kb = 0;
        if (!(fields >> key >> kb))
            continue;
        any = true;
        if (key == "MemAvailable:")
            memAvailable = kb;
        else if (key == "MemFree:")
            memFree = kb;
        else if (key == "Buffers:")
            buffers = kb;
        else if (key == "Cached:")
            cached = kb;
        else if (key == "SwapFree:")
            swapFree = kb;
    }
    kyMemoryStatus status;
    if (any) {
        status.physicalKB = memAvailable >= 0 ? memAvailable : memFree + buffers + cached;
        status.virtualKB = status.physicalKB + swapFree;
        return status;
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        const std::int64_t unit = info.mem_unit ? info.mem_unit : 1;
        status.physicalKB = (std::int64_t(info.freeram) + std::int64_t(info.bufferram)) * unit / 1024;
        status.virtualKB = status.physicalKB + std::int64_t(info.freeswap) * unit / 1024;
    }
    return status;
}

} // namespace

int CkyStruct::memcheck(std::ostream&, std::int64_t requiredKB)
{
    const kyMemoryStatus status = read_memory_status();
    list_msg("Approximate memory required", kyFormat("%lld %s", static_cast<long long>(requiredKB), "KB"));
    list_msg("Physical memory available", kyFormat("%lld %s", static_cast<long long>(status.physicalKB), "KB"));
    list_msg("Virtual memory available", kyFormat("%lld %s", static_cast<long long>(status.virtualKB), "KB"));
    // The run goes on (the allocation reports a real shortage), but the user should know why it crawls.
    if (requiredKB > status.physicalKB)
        list_msg("Memory required exceeds physical memory available", "WARNING");
    return 1;
}
