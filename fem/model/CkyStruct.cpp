#include "fem/model/CkyStruct.h"

#include <fstream>
#include <sstream>
#include <sys/sysinfo.h>

#include "rc/CkyRcManager.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

const std::array<const char*, 8> ModelTypeNames = {
    "3D Frame & Shell (6-DOF)",     "2D Frame (X, Y, OZ)",    "3D Truss (X, Y, Z)", "2D Truss (X, Y)",
    "2D Plate Bending (Z, OX, OY)", "2D Plane Stress (X, Y)", "3D Brick (X, Y, Z)", "2D Grillage (Y, OX, OZ)",
};

CkyStruct::CkyStruct() : CkyStruct(kyNoFileInput)
{
    load_bar_databases(FindDataFile("RcSections.ini"));
}

CkyStruct::CkyStruct(kyNoFileInput_t)
{
    init_defaults();
}

CkyStruct::CkyStruct(kyNoFileInput_t, CkyModelData& logOwner) : CkyModelData(logOwner)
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
    // A self-copy would copy every table onto itself for nothing.
    if (&src == this)
        return *this;
    ForEachInputField([this, &src](const char*, auto member, auto) { this->*member = src.*member; });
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
