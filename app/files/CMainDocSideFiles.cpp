// The binary result side files beside the model: ".rst" static results, ".dyn" modes and spectrum
// results, ".rcd" concrete design, ".rsd" steel design. The records keep the byte images of the Windows
// x64 program (little-endian, natural alignment, UTF-16 text), so every image below is built at its
// offsets. There is no header: the reader takes the version of the model file and checks every count
// against the model and against the bytes the file has left before anything is sized.
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <type_traits>

#include <algorithm>

#include "app/files/kvsBinaryIO.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsReplaceFile.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// ---------------------------------------------------------------------------------------------------------
// Record images

constexpr std::size_t kResult6ValBytes = 56;
constexpr std::size_t kConstraintForceBytes = 40;
constexpr std::size_t kShellStressBytes = 968;
constexpr std::size_t kBrickStressBytes = 440;
constexpr std::size_t kFEMBytes = 104;
constexpr std::size_t kVMDBytes = 72;
constexpr std::size_t kBmEndVMDBytes = 152;
constexpr std::size_t kBmReinfBytes = 40;
constexpr std::size_t kShearReinfBytes = 64;
constexpr std::size_t kColRcResultBytes = 352;
constexpr std::size_t kPlateRcResultBytes = 256;
constexpr std::size_t kPMBytes = 48;
constexpr std::size_t kRcPointBytes = 16;
constexpr std::size_t kLineBarBytes = 40;
constexpr std::size_t kConcreteSectionBytes = 616;
constexpr std::size_t kSteelResultBytes = 144;
constexpr std::size_t kSteelSectionResultBytes = 488;

constexpr std::size_t kTextUnits = 128;       // wchar_t[128] of the records
constexpr std::size_t kSectionNameUnits = 64; // what ".rcd" keeps of a concrete section's name

// The records must still hold what their images hold; a field added to one of them needs a place here.
static_assert(8 + sizeof(kyResult6Val::values) == kResult6ValBytes);
static_assert(8 + sizeof(kyShellStress::membrane) + sizeof(kyShellStress::plate) + sizeof(kyShellStress::stress) +
                  sizeof(kyShellStress::membraneNodal) + sizeof(kyShellStress::plateNodal) ==
              kShellStressBytes);
static_assert(8 + sizeof(kyBrickStress::stress) == kBrickStressBytes);
static_assert(8 + sizeof(kyFEM::fixedEndForces) == kFEMBytes);
static_assert(sizeof(kyVMD) == kVMDBytes && std::is_trivially_copyable_v<kyVMD>);
static_assert(8 + 2 * kVMDBytes == kBmEndVMDBytes);
static_assert(sizeof(kyBmReinf) == kBmReinfBytes);
static_assert(sizeof(kyShearReinf) == kShearReinfBytes);
static_assert(sizeof(P_M) == kPMBytes);
static_assert(sizeof(kyRcPoint) == kRcPointBytes);
static_assert(4 + sizeof(kyPlateRcResult::status) + 4 + 8 + sizeof(kyPlateRcResult::As) == kPlateRcResultBytes);
static_assert(sizeof(P_M_Int::keyPoints) == 8 * kPMBytes);

using kyResult6ValImage = kyImage<kResult6ValBytes>;

// Every double of a (possibly nested) array, in order, from off on.
template <std::size_t N, class A> void put_doubles(kyImage<N>& img, std::size_t& off, const A& a)
{
    if constexpr (std::is_array_v<A>) {
        for (const auto& e : a)
            put_doubles(img, off, e);
    } else {
        static_assert(std::is_same_v<A, double>);
        img.f64(off, a);
        off += 8;
    }
}

template <std::size_t N, class A> void get_doubles(const kyImage<N>& img, std::size_t& off, A& a)
{
    if constexpr (std::is_array_v<A>) {
        for (auto& e : a)
            get_doubles(img, off, e);
    } else {
        static_assert(std::is_same_v<A, double>);
        a = img.f64(off);
        off += 8;
    }
}

template <std::size_t N> void put_vmd(kyImage<N>& img, std::size_t off, const kyVMD& v)
{
    const double d[9] = {v.position, v.Fx, v.Fy, v.Fz, v.Mx, v.My, v.Mz, v.Dy, v.Dz};
    put_doubles(img, off, d);
}
template <std::size_t N> kyVMD get_vmd(const kyImage<N>& img, std::size_t off)
{
    double d[9];
    get_doubles(img, off, d);
    kyVMD v;
    v.position = d[0], v.Fx = d[1], v.Fy = d[2], v.Fz = d[3], v.Mx = d[4], v.My = d[5], v.Mz = d[6];
    v.Dy = d[7], v.Dz = d[8];
    return v;
}

// One image type per record: put fills it, get reads it back.
struct Result6ValImage {
    using Record = kyResult6Val;
    static constexpr std::size_t bytes = kResult6ValBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.number);
        std::size_t off = 8;
        put_doubles(img, off, r.values);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.number = img.i32(0);
        std::size_t off = 8;
        get_doubles(img, off, r.values);
    }
};

struct ConstraintForceImage {
    using Record = kyMultiDofConstraintForce;
    static constexpr std::size_t bytes = kConstraintForceBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.number), img.i32(4, r.dof1), img.i32(8, r.dof2), img.i32(12, r.node1), img.i32(16, r.node2);
        img.f64(24, r.value1), img.f64(32, r.value2);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.number = img.i32(0), r.dof1 = img.i32(4), r.dof2 = img.i32(8), r.node1 = img.i32(12), r.node2 = img.i32(16);
        r.value1 = img.f64(24), r.value2 = img.f64(32);
    }
};

struct ShellStressImage {
    using Record = kyShellStress;
    static constexpr std::size_t bytes = kShellStressBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.number);
        std::size_t off = 8;
        put_doubles(img, off, r.membrane), put_doubles(img, off, r.plate), put_doubles(img, off, r.stress);
        put_doubles(img, off, r.membraneNodal), put_doubles(img, off, r.plateNodal);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.number = img.i32(0);
        std::size_t off = 8;
        get_doubles(img, off, r.membrane), get_doubles(img, off, r.plate), get_doubles(img, off, r.stress);
        get_doubles(img, off, r.membraneNodal), get_doubles(img, off, r.plateNodal);
    }
};

struct BrickStressImage {
    using Record = kyBrickStress;
    static constexpr std::size_t bytes = kBrickStressBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.number);
        std::size_t off = 8;
        put_doubles(img, off, r.stress);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.number = img.i32(0);
        std::size_t off = 8;
        get_doubles(img, off, r.stress);
    }
};

struct FEMImage {
    using Record = kyFEM;
    static constexpr std::size_t bytes = kFEMBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.number);
        std::size_t off = 8;
        put_doubles(img, off, r.fixedEndForces);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.number = img.i32(0);
        std::size_t off = 8;
        get_doubles(img, off, r.fixedEndForces);
    }
};

struct BmEndVMDImage {
    using Record = kyBmEndVMD;
    static constexpr std::size_t bytes = kBmEndVMDBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.number);
        put_vmd(img, 8, r.startForces);
        put_vmd(img, 8 + kVMDBytes, r.endForces);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.number = img.i32(0);
        r.startForces = get_vmd(img, 8);
        r.endForces = get_vmd(img, 8 + kVMDBytes);
    }
};

struct VMDImage {
    using Record = kyVMD;
    static constexpr std::size_t bytes = kVMDBytes;
    static void put(kyImage<bytes>& img, const Record& r) { put_vmd(img, 0, r); }
    static void get(const kyImage<bytes>& img, Record& r) { r = get_vmd(img, 0); }
};

struct BmReinfImage {
    using Record = kyBmReinf;
    static constexpr std::size_t bytes = kBmReinfBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.f64(0, r.position), img.f64(8, r.topMoment), img.f64(16, r.bottomMoment), img.f64(24, r.topAs);
        img.f64(32, r.bottomAs);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.position = img.f64(0), r.topMoment = img.f64(8), r.bottomMoment = img.f64(16), r.topAs = img.f64(24);
        r.bottomAs = img.f64(32);
    }
};

struct ShearReinfImage {
    using Record = kyShearReinf;
    static constexpr std::size_t bytes = kShearReinfBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.f64(0, r.position), img.f64(8, r.spacing), img.f64(16, r.phiVc), img.f64(24, r.shear);
        img.f64(32, r.axial), img.f64(40, r.combination), img.f64(48, r.reserved[0]), img.f64(56, r.reserved[1]);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.position = img.f64(0), r.spacing = img.f64(8), r.phiVc = img.f64(16), r.shear = img.f64(24);
        r.axial = img.f64(32), r.combination = img.f64(40), r.reserved[0] = img.f64(48), r.reserved[1] = img.f64(56);
    }
};

struct PMImage {
    using Record = P_M;
    static constexpr std::size_t bytes = kPMBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.f64(0, r.c), img.f64(8, r.et), img.f64(16, r.phi), img.f64(24, r.P), img.f64(32, r.Mx), img.f64(40, r.My);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.c = img.f64(0), r.et = img.f64(8), r.phi = img.f64(16), r.P = img.f64(24), r.Mx = img.f64(32);
        r.My = img.f64(40);
    }
};

struct RcPointImage {
    using Record = kyRcPoint;
    static constexpr std::size_t bytes = kRcPointBytes;
    static void put(kyImage<bytes>& img, const Record& r) { img.f64(0, r.x), img.f64(8, r.y); }
    static void get(const kyImage<bytes>& img, Record& r) { r.x = img.f64(0), r.y = img.f64(8); }
};

struct LineBarImage {
    using Record = kyLineBar;
    static constexpr std::size_t bytes = kLineBarBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.f64(0, r.x1), img.f64(8, r.y1), img.f64(16, r.x2), img.f64(24, r.y2);
        img.i32(32, r.barSize), img.i32(36, r.count);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.x1 = img.f64(0), r.y1 = img.f64(8), r.x2 = img.f64(16), r.y2 = img.f64(24);
        r.barSize = img.i32(32), r.count = img.i32(36);
    }
};

struct ColRcResultImage {
    using Record = kyColRcResult;
    static constexpr std::size_t bytes = kColRcResultBytes;
    static_assert(88 + 2 * kTextUnits + 8 == bytes);
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.number), img.i32(4, r.status), img.i32(8, r.combination);
        const double d[9] = {r.position, r.P, r.Mz, r.My, r.MzFactor, r.MyFactor, r.BetaD, r.Cmx, r.Cmy};
        std::size_t off = 16;
        put_doubles(img, off, d);
        img.text(88, kTextUnits, kTextUnits - 1, r.section);
        img.f64(344, r.unityCheck);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.number = img.i32(0), r.status = img.i32(4), r.combination = img.i32(8);
        double d[9];
        std::size_t off = 16;
        get_doubles(img, off, d);
        r.position = d[0], r.P = d[1], r.Mz = d[2], r.My = d[3], r.MzFactor = d[4], r.MyFactor = d[5];
        r.BetaD = d[6], r.Cmx = d[7], r.Cmy = d[8];
        r.section = img.text(88, kTextUnits);
        r.unityCheck = img.f64(344);
    }
};

struct PlateRcResultImage {
    using Record = kyPlateRcResult;
    static constexpr std::size_t bytes = kPlateRcResultBytes;
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.number);
        for (int k = 0; k < 5; ++k)
            for (int c = 0; c < 4; ++c)
                img.i32(4 + 4 * (4 * k + c), r.status[k][c]);
        img.f64(88, r.extraThickness);
        std::size_t off = 96;
        put_doubles(img, off, r.As);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.number = img.i32(0);
        for (int k = 0; k < 5; ++k)
            for (int c = 0; c < 4; ++c)
                r.status[k][c] = img.i32(4 + 4 * (4 * k + c));
        r.extraThickness = img.f64(88);
        std::size_t off = 96;
        get_doubles(img, off, r.As);
    }
};

struct SteelSectionResultImage {
    using Record = kySteelSectionResult;
    static constexpr std::size_t bytes = kSteelSectionResultBytes;
    static_assert(448 + 5 * 8 == bytes);
    static void put(kyImage<bytes>& img, const Record& r)
    {
        img.i32(0, r.reserved0);
        img.text(4, kTextUnits, kTextUnits - 1, r.section);
        img.i32(260, r.reserved1), img.i32(264, r.combination);
        const double d[19] = {r.position,
                              r.Pu,
                              r.Mux,
                              r.Muy,
                              r.Vux,
                              r.Vuy,
                              r.totalDy,
                              r.liveDy,
                              r.phiPn,
                              r.phiMnx,
                              r.phiMny,
                              r.phiVnx,
                              r.phiVny,
                              r.totalDeflectionLimit,
                              r.liveDeflectionLimit,
                              r.Cmx,
                              r.Cmy,
                              r.Cb,
                              r.criticalRatio};
        std::size_t off = 272;
        put_doubles(img, off, d);
        img.i32(424, r.reserved2);
        off = 432;
        put_doubles(img, off, r.reserved3);
        const double e[5] = {r.axialBendingRatio, r.shearXRatio, r.shearYRatio, r.totalDeflectionRatio,
                             r.liveDeflectionRatio};
        put_doubles(img, off, e);
    }
    static void get(const kyImage<bytes>& img, Record& r)
    {
        r.reserved0 = img.i32(0);
        r.section = img.text(4, kTextUnits);
        r.reserved1 = img.i32(260), r.combination = img.i32(264);
        double d[19];
        std::size_t off = 272;
        get_doubles(img, off, d);
        double* const f[19] = {&r.position,
                               &r.Pu,
                               &r.Mux,
                               &r.Muy,
                               &r.Vux,
                               &r.Vuy,
                               &r.totalDy,
                               &r.liveDy,
                               &r.phiPn,
                               &r.phiMnx,
                               &r.phiMny,
                               &r.phiVnx,
                               &r.phiVny,
                               &r.totalDeflectionLimit,
                               &r.liveDeflectionLimit,
                               &r.Cmx,
                               &r.Cmy,
                               &r.Cb,
                               &r.criticalRatio};
        for (int i = 0; i < 19; ++i)
            *f[i] = d[i];
        r.reserved2 = img.i32(424);
        off = 432;
        get_doubles(img, off, r.reserved3);
        double e[5];
        get_doubles(img, off, e);
        r.axialBendingRatio = e[0], r.shearXRatio = e[1], r.shearYRatio = e[2], r.totalDeflectionRatio = e[3];
        r.liveDeflectionRatio = e[4];
    }
};

// Records stored field by field: the byte ranges of their images that the file keeps, in order.
struct kyRange {
    std::size_t offset, bytes;
};

// kyConcreteSection: the name keeps its first 64 units; the spiral flag at 264 and the vectors' places are
// not stored.
constexpr kyRange kConcreteSectionRanges[] = {{0, 4},    {4, 2 * kSectionNameUnits},
                                              {260, 4},  {272, 96},
                                              {368, 20}, {512, 4},
                                              {520, 8},  {528, 8},
                                              {536, 16}, {552, 24},
                                              {576, 8},  {584, 8},
                                              {592, 4},  {600, 16}};
// kySteelResult up to its candidate list.
constexpr kyRange kSteelResultRanges[] = {{0, 4},   {8, 8},   {16, 8}, {24, 8}, {32, 1},  {33, 1},
                                          {40, 24}, {64, 24}, {88, 8}, {96, 8}, {104, 8}, {112, 8}};

template <std::size_t K> constexpr std::size_t stored_bytes(const kyRange (&ranges)[K])
{
    std::size_t n = 0;
    for (const kyRange& r : ranges)
        n += r.bytes;
    return n;
}
constexpr std::size_t kConcreteSectionStoredBytes = stored_bytes(kConcreteSectionRanges);
constexpr std::size_t kSteelResultStoredBytes = stored_bytes(kSteelResultRanges);
static_assert(kConcreteSectionStoredBytes == 348);
static_assert(kSteelResultStoredBytes == 110);

template <std::size_t N, std::size_t K>
void write_ranges(kyBinaryWriter& w, const kyImage<N>& img, const kyRange (&ranges)[K])
{
    for (const kyRange& r : ranges)
        w.bytes(img.bytes.data() + r.offset, r.bytes);
}

template <std::size_t N, std::size_t K>
void read_ranges(kyBinaryReader& rd, kyImage<N>& img, const kyRange (&ranges)[K])
{
    for (const kyRange& r : ranges)
        rd.bytes(img.bytes.data() + r.offset, r.bytes);
}

void put_concrete_section(kyImage<kConcreteSectionBytes>& img, const kyConcreteSection& s)
{
    img.i32(0, s.id);
    img.text(4, kSectionNameUnits, kSectionNameUnits, s.name);
    img.i32(260, s.shape);
    img.i32(264, s.spiral);
    const double d[12] = {s.width,       s.height,      s.webWidth, s.flangeHeight, s.reserved[0], s.reserved[1],
                          s.reserved[2], s.reserved[3], s.cover,    s.barAngle,     s.fc,          s.fy};
    std::size_t off = 272;
    put_doubles(img, off, d);
    img.i32(368, s.barSize);
    for (int k = 0; k < 4; ++k)
        img.i32(372 + 4 * k, s.barCount[k]);
    img.i32(512, s.reservedInt);
    img.f64(520, s.steelArea), img.f64(528, s.grossArea);
    img.f64(536, s.centroid[0]), img.f64(544, s.centroid[1]);
    img.f64(552, s.inertia[0]), img.f64(560, s.inertia[1]), img.f64(568, s.inertia[2]);
    img.f64(576, s.clearSpacing), img.f64(584, s.ratio);
    img.i32(592, s.governingLoad);
    img.f64(600, s.steelInertia[0]), img.f64(608, s.steelInertia[1]);
}

void get_concrete_section(const kyImage<kConcreteSectionBytes>& img, kyConcreteSection& s)
{
    s.id = img.i32(0);
    s.name = img.text(4, kSectionNameUnits);
    s.shape = img.i32(260);
    double d[12];
    std::size_t off = 272;
    get_doubles(img, off, d);
    double* const f[12] = {&s.width,       &s.height,      &s.webWidth, &s.flangeHeight, &s.reserved[0], &s.reserved[1],
                           &s.reserved[2], &s.reserved[3], &s.cover,    &s.barAngle,     &s.fc,          &s.fy};
    for (int i = 0; i < 12; ++i)
        *f[i] = d[i];
    s.barSize = img.i32(368);
    for (int k = 0; k < 4; ++k)
        s.barCount[k] = img.i32(372 + 4 * k);
    s.reservedInt = img.i32(512);
    s.steelArea = img.f64(520), s.grossArea = img.f64(528);
    s.centroid = {img.f64(536), img.f64(544)};
    s.inertia = {img.f64(552), img.f64(560), img.f64(568)};
    s.clearSpacing = img.f64(576), s.ratio = img.f64(584);
    s.governingLoad = img.i32(592);
    s.steelInertia = {img.f64(600), img.f64(608)};
}

void put_steel_result(kyImage<kSteelResultBytes>& img, const kySteelResult& s)
{
    img.i32(0, s.number);
    img.f64(8, s.length);
    img.i32(16, s.node1), img.i32(20, s.node2);
    img.f64(24, s.Fy);
    img.u8(32, s.directDesign ? 1 : 0), img.u8(33, s.considerB1 ? 1 : 0);
    const double d[10] = {s.Kx,
                          s.Ky,
                          s.Kz,
                          s.Lux,
                          s.Luy,
                          s.Luz,
                          s.connectorDistance,
                          s.Lb,
                          s.totalDeflectionDenominator,
                          s.liveDeflectionDenominator};
    std::size_t off = 40;
    put_doubles(img, off, d);
}

void get_steel_result(const kyImage<kSteelResultBytes>& img, kySteelResult& s)
{
    s.number = img.i32(0);
    s.length = img.f64(8);
    s.node1 = img.i32(16), s.node2 = img.i32(20);
    s.Fy = img.f64(24);
    s.directDesign = img.u8(32) != 0, s.considerB1 = img.u8(33) != 0;
    double d[10];
    std::size_t off = 40;
    get_doubles(img, off, d);
    s.Kx = d[0], s.Ky = d[1], s.Kz = d[2], s.Lux = d[3], s.Luy = d[4], s.Luz = d[5], s.connectorDistance = d[6];
    s.Lb = d[7], s.totalDeflectionDenominator = d[8], s.liveDeflectionDenominator = d[9];
}

// ---------------------------------------------------------------------------------------------------------
// Lists

template <class Image> void write_image(kyBinaryWriter& w, const typename Image::Record& r)
{
    kyImage<Image::bytes> img;
    Image::put(img, r);
    w.image(img);
}

template <class Image> void read_image(kyBinaryReader& rd, typename Image::Record& r)
{
    kyImage<Image::bytes> img;
    rd.image(img);
    Image::get(img, r);
}

// The images of a list without its count.
template <class Image> void write_images(kyBinaryWriter& w, const std::vector<typename Image::Record>& list)
{
    for (const auto& r : list)
        write_image<Image>(w, r);
}

// A count and the images.
template <class Image> void write_list(kyBinaryWriter& w, const std::vector<typename Image::Record>& list)
{
    w.i32(static_cast<std::int32_t>(list.size()));
    write_images<Image>(w, list);
}

// n images into a list of n records built as their default constructor does; the caller has checked
// that n images are left.
template <class Image> void read_images(kyBinaryReader& rd, std::vector<typename Image::Record>& list, std::size_t n)
{
    rd.need(n, Image::bytes);
    list.assign(n, typename Image::Record{});
    for (auto& r : list)
        read_image<Image>(rd, r);
}

template <class Image> void read_list(kyBinaryReader& rd, std::vector<typename Image::Record>& list)
{
    read_images<Image>(rd, list, rd.count(Image::bytes));
}

template <class Image>
void read_list_equal(kyBinaryReader& rd, std::vector<typename Image::Record>& list, std::size_t expected)
{
    read_images<Image>(rd, list, rd.count_equal(Image::bytes, expected));
}

// ---------------------------------------------------------------------------------------------------------
// Files

// Writes through a temporary file beside the target that replaces it only when everything was written.
// body returns false when there is nothing to keep: the target is then removed. A failure removes the
// target too, so that no results older than the model are left to be read back with it.
// body writes the file and returns false when there is nothing to keep, which removes the file. A failed
// write removes the old file too: stale results could pass the count checks of the model.
template <class Body> bool write_side_file(const std::string& path, Body body)
{
    const kyReplaceResult r = ReplaceFile(path, true, [&body](std::ostream& os) {
        kyBinaryWriter w(os);
        const bool keep = body(w);
        if (!w.flush())
            return kyReplaceBody::Failed;
        return keep ? kyReplaceBody::Keep : kyReplaceBody::NothingToKeep;
    });
    // The caller's message takes the cause from errno.
    if (r == kyReplaceResult::NotRegular)
        errno = 0;
    return r == kyReplaceResult::Replaced || r == kyReplaceResult::Removed;
}

// body reads the whole file and throws kyException on anything it cannot accept.
template <class Body> bool read_side_file(const std::string& path, Body body)
{
    const kyFileKind kind = FileKindOf(path);
    if (kind == kyFileKind::Other)
        GetHost().MessageBox(kyFormat("Error opening file %s", path.c_str()) + kNotRegularFileNote, "Ostrel", kyMB_OK,
                             kyMB_ICONWARNING, kyIDOK);
    if (kind != kyFileKind::Regular)
        return false; // no results were saved with the model
    std::ifstream is(path, std::ios::binary);
    if (!is.is_open())
        return false; // no results were saved with the model
    std::string why;
    try {
        kyBinaryReader rd(is);
        body(rd);
        // Bytes beyond the layout mean the file was written with another layout than the version says.
        if (rd.left() == 0)
            return true;
        why = "bytes left over after the last record";
    } catch (const kyException& e) {
        why = e.message;
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    // A saved result that is dropped is said, so that no one takes the model for unsolved by mistake.
    GetHost().MessageBox(
        kyFormat("The results in %s were not read: they do not fit this model (%s).", path.c_str(), why.c_str()),
        "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    return false;
}

// Layout gates, by the version of the model file.
constexpr double kConstraintForcesFrom = 1305.0;
constexpr double kCoupledSpringsFrom = 1530.0;
constexpr double kEigenFrom = 326.0;
constexpr double kSpectrumFrom = 1117.0;
constexpr double kConcreteFrom = 375.0;
constexpr double kShearCombinationFrom = 1208.0;
constexpr double kSteelFrom = 950.0;

int lists_per_combination(double version)
{
    return 12 + (version >= kConstraintForcesFrom) + (version >= kCoupledSpringsFrom);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// ".rst"

bool CMainDoc::WriteStaticResultFile(const std::string& path, double version)
{
    return write_side_file(path, [&](kyBinaryWriter& w) {
        const std::size_t C = m_CombResults.size();
        w.i32(static_cast<std::int32_t>(C));
        // Nothing solved, nothing to keep; a first combination the run gave up on does not cost the
        // others their results.
        const bool solved = std::any_of(m_CombResults.begin(), m_CombResults.end(),
                                        [](const kyCombResult& r) { return !r.displacements.empty(); });
        if (C > 0 && !solved)
            return false;
        for (const kyCombResult& r : m_CombResults) {
            write_list<Result6ValImage>(w, r.displacements);
            write_list<Result6ValImage>(w, r.reactions);
            if (version >= kConstraintForcesFrom)
                write_list<ConstraintForceImage>(w, r.constraintForces);
            write_list<Result6ValImage>(w, r.nodalSpringReactions);
            if (version >= kCoupledSpringsFrom)
                write_list<Result6ValImage>(w, r.coupledSpringReactions);
            write_list<Result6ValImage>(w, r.lineSpringReactions);
            write_list<Result6ValImage>(w, r.shell3SpringReactions);
            write_list<Result6ValImage>(w, r.shell4SpringReactions);
            write_list<ShellStressImage>(w, r.shell3Stresses);
            write_list<ShellStressImage>(w, r.shell4Stresses);
            write_list<BrickStressImage>(w, r.brickStresses);
            write_list<FEMImage>(w, r.fixedEndForces);
            write_list<BmEndVMDImage>(w, r.memberEndForces);
            w.i32(static_cast<std::int32_t>(r.memberDiagrams.size()));
            for (const kyBmVMD& d : r.memberDiagrams) {
                w.i32(d.number);
                write_list<VMDImage>(w, d.stations);
            }
        }
        return true;
    });
}

bool CMainDoc::ReadStaticResultFile(const std::string& path, double version)
{
    const bool accepted = read_side_file(path, [&](kyBinaryReader& rd) {
        const std::size_t C =
            rd.count_equal(4 * static_cast<std::size_t>(lists_per_combination(version)), m_LoadCombs.size());
        m_CombResults.clear();
        m_CombResults.resize(C);
        for (kyCombResult& r : m_CombResults) {
            // A combination the run gave up on was saved with every list empty: it comes back unsolved
            // instead of taking every other combination's results with it.
            const std::size_t nodes = rd.count(kResult6ValBytes);
            r.unsolved = nodes == 0 && !m_Nodes.empty();
            if (!r.unsolved && nodes != m_Nodes.size())
                throw kyException("node count");
            auto model = [&](std::size_t n) { return r.unsolved ? 0 : n; };
            read_images<Result6ValImage>(rd, r.displacements, nodes);
            read_list_equal<Result6ValImage>(rd, r.reactions, model(m_Supports.size()));
            if (version >= kConstraintForcesFrom)
                read_list_equal<ConstraintForceImage>(rd, r.constraintForces, model(m_MultiDofConstraints.size()));
            read_list_equal<Result6ValImage>(rd, r.nodalSpringReactions, model(m_NodalSprings.size()));
            if (version >= kCoupledSpringsFrom)
                read_list_equal<Result6ValImage>(rd, r.coupledSpringReactions, model(m_CoupledSprings.size()));
            read_list_equal<Result6ValImage>(rd, r.lineSpringReactions, model(m_LineSprings.size()));
            read_list_equal<Result6ValImage>(rd, r.shell3SpringReactions, model(m_Shell3Springs.size()));
            read_list_equal<Result6ValImage>(rd, r.shell4SpringReactions, model(m_Shell4Springs.size()));
            read_list_equal<ShellStressImage>(rd, r.shell3Stresses, model(m_Shell3s.size()));
            read_list_equal<ShellStressImage>(rd, r.shell4Stresses, model(m_Shell4s.size()));
            read_list_equal<BrickStressImage>(rd, r.brickStresses, model(m_Bricks.size()));
            read_images<FEMImage>(rd, r.fixedEndForces, rd.count_at_most(kFEMBytes, model(m_Members.size())));
            read_list_equal<BmEndVMDImage>(rd, r.memberEndForces, model(m_Members.size()));
            const std::size_t m = rd.count_equal(8, model(m_Members.size()));
            r.memberDiagrams.assign(m, kyBmVMD{});
            for (kyBmVMD& d : r.memberDiagrams) {
                d.number = rd.i32();
                read_list<VMDImage>(rd, d.stations);
            }
        }
        CalcRcBeamEnvelop();
        CalcRcWoodArmerMoment();
    });
    if (!accepted) {
        // Nothing half read is left to look like a solution.
        m_CombResults.clear();
        m_CombResults.resize(m_LoadCombs.size());
        m_RcEnvelopes.clear();
        m_WoodArmerMoments.clear();
    }
    return accepted;
}

// ---------------------------------------------------------------------------------------------------------
// ".dyn"

bool CMainDoc::WriteFrequencyResultFile(const std::string& path, double version)
{
    const std::size_t nodes = m_Nodes.size();
    bool consistent = true; // the spectrum part has one node count for its six lists
    for (const kyEigenResult& e : m_EigenResults)
        consistent = consistent && e.shape.size() == nodes;
    for (const kyResponseSpectrumResult& s : m_SpectrumResults)
        for (int d = 0; d < 3; ++d)
            consistent = consistent && s.modalDisplacements[d].size() == nodes && s.inertialForces[d].size() == nodes;
    if (!consistent) {
        // Results of another node list cannot be read back; none is better than a file that is refused.
        if (IsRegularFile(path))
            std::remove(path.c_str());
        return false;
    }
    return write_side_file(path, [&](kyBinaryWriter& w) {
        if (m_EigenResults.empty())
            return false;
        if (version >= kEigenFrom) {
            w.i32(static_cast<std::int32_t>(m_EigenResults.size()));
            for (const kyEigenResult& e : m_EigenResults) {
                w.f64(e.eigenvalue);
                w.f64(e.errorMeasure);
                write_list<Result6ValImage>(w, e.shape);
            }
        }
        if (version >= kSpectrumFrom) {
            w.i32(static_cast<std::int32_t>(m_SpectrumResults.size()));
            for (const kyResponseSpectrumResult& s : m_SpectrumResults) {
                w.f64(s.eigenvalue);
                for (double p : s.participation)
                    w.f64(p);
                w.i32(static_cast<std::int32_t>(nodes));
                for (const auto& list : s.modalDisplacements)
                    write_images<Result6ValImage>(w, list);
                for (const auto& list : s.inertialForces)
                    write_images<Result6ValImage>(w, list);
            }
        }
        return true;
    });
}

bool CMainDoc::ReadFrequencyResultFile(const std::string& path, double version)
{
    if (version < kEigenFrom)
        return true;
    const std::size_t nodes = m_Nodes.size();
    const bool accepted = read_side_file(path, [&](kyBinaryReader& rd) {
        m_EigenResults.clear();
        m_EigenResults.resize(rd.count(16 + 4 + nodes * kResult6ValBytes));
        for (kyEigenResult& e : m_EigenResults) {
            e.eigenvalue = rd.f64();
            e.errorMeasure = rd.f64();
            read_list_equal<Result6ValImage>(rd, e.shape, nodes);
        }
        if (version >= kSpectrumFrom) {
            m_SpectrumResults.clear();
            m_SpectrumResults.resize(rd.count(32 + 4 + 6 * nodes * kResult6ValBytes));
            for (kyResponseSpectrumResult& s : m_SpectrumResults) {
                s.eigenvalue = rd.f64();
                for (double& p : s.participation)
                    p = rd.f64();
                const std::size_t n = rd.count_equal(6 * kResult6ValBytes, nodes);
                for (auto& list : s.modalDisplacements)
                    read_images<Result6ValImage>(rd, list, n);
                for (auto& list : s.inertialForces)
                    read_images<Result6ValImage>(rd, list, n);
            }
        }
    });
    if (!accepted) {
        m_EigenResults.clear();
        m_SpectrumResults.clear();
    }
    return accepted;
}

// ---------------------------------------------------------------------------------------------------------
// ".rcd"

bool CMainDoc::WriteConcreteResultFile(const std::string& path, double /*version*/)
{
    return write_side_file(path, [&](kyBinaryWriter& w) {
        if (m_BmRcResults.empty() && m_ColumnSections.empty() && m_PMSections.empty() && m_ColRcResults.empty() &&
            m_RcShearResults.empty() && m_PlateRcResults.empty())
            return false;

        w.i32(static_cast<std::int32_t>(m_BmRcResults.size()));
        for (const kyBmRcResult& b : m_BmRcResults) {
            w.i32(b.number);
            w.i32(b.status);
            w.f64(b.supportFaceStart);
            w.f64(b.supportFaceEnd);
            write_list<BmReinfImage>(w, b.stations);
        }

        w.i32(static_cast<std::int32_t>(m_ColumnSections.size()));
        for (const kyConcreteSection& s : m_ColumnSections) {
            kyImage<kConcreteSectionBytes> img;
            put_concrete_section(img, s);
            write_ranges(w, img, kConcreteSectionRanges);
            write_list<RcPointImage>(w, s.outline);
            for (const auto& opening : s.openings)
                write_list<RcPointImage>(w, opening);
            write_list<LineBarImage>(w, s.lineBars);
        }

        w.i32(static_cast<std::int32_t>(m_PMSections.size()));
        for (const P_M_Sect& sect : m_PMSections)
            for (const std::vector<P_M_Int>& curves : sect.surfaces) {
                w.i32(static_cast<std::int32_t>(curves.size()));
                for (const P_M_Int& c : curves) {
                    w.i32(static_cast<std::int32_t>(c.keyPoints.size()));
                    for (const P_M& p : c.keyPoints)
                        write_image<PMImage>(w, p);
                    write_list<PMImage>(w, c.points);
                }
            }

        write_list<ColRcResultImage>(w, m_ColRcResults);

        w.i32(static_cast<std::int32_t>(m_RcShearResults.size()));
        for (const kyRcShearResult& s : m_RcShearResults) {
            w.i32(s.number);
            w.i32(s.status);
            write_list<ShearReinfImage>(w, s.stations);
        }

        write_list<PlateRcResultImage>(w, m_PlateRcResults);
        return true;
    });
}

bool CMainDoc::ReadConcreteResultFile(const std::string& path, double version)
{
    if (version < kConcreteFrom)
        return true;
    const std::size_t members = m_Members.size();
    const bool accepted = read_side_file(path, [&](kyBinaryReader& rd) {
        m_BmRcResults.clear();
        m_ColumnSections.clear();
        m_PMSections.clear();
        m_ColRcResults.clear();
        m_RcShearResults.clear();
        m_PlateRcResults.clear();

        m_BmRcResults.resize(rd.count_at_most(4 + 4 + 8 + 8 + 4, members));
        for (kyBmRcResult& b : m_BmRcResults) {
            b.number = rd.i32();
            b.status = rd.i32();
            b.supportFaceStart = rd.f64();
            b.supportFaceEnd = rd.f64();
            read_list<BmReinfImage>(rd, b.stations);
        }

        m_ColumnSections.resize(rd.count(kConcreteSectionStoredBytes + 5 * 4));
        for (kyConcreteSection& s : m_ColumnSections) {
            kyImage<kConcreteSectionBytes> img;
            read_ranges(rd, img, kConcreteSectionRanges);
            get_concrete_section(img, s);
            read_list<RcPointImage>(rd, s.outline);
            for (auto& opening : s.openings)
                read_list<RcPointImage>(rd, opening);
            read_list<LineBarImage>(rd, s.lineBars);
        }

        m_PMSections.resize(rd.count_equal(3 * 4, m_ColumnSections.size()));
        for (P_M_Sect& sect : m_PMSections)
            for (std::vector<P_M_Int>& curves : sect.surfaces) {
                curves.resize(rd.count(4 + kPM_KeyCount * kPMBytes + 4));
                for (P_M_Int& c : curves) {
                    // The key points are a fixed array: any other count is not this layout.
                    rd.count_equal(kPMBytes, kPM_KeyCount);
                    for (P_M& p : c.keyPoints)
                        read_image<PMImage>(rd, p);
                    read_list<PMImage>(rd, c.points);
                }
            }

        read_images<ColRcResultImage>(rd, m_ColRcResults, rd.count_at_most(kColRcResultBytes, members));

        m_RcShearResults.resize(rd.count_at_most(4 + 4 + 4, members));
        for (kyRcShearResult& s : m_RcShearResults) {
            s.number = rd.i32();
            s.status = rd.i32();
            read_list<ShearReinfImage>(rd, s.stations);
            // Older files kept no governing combination in the sixth double.
            if (version < kShearCombinationFrom)
                for (kyShearReinf& e : s.stations)
                    e.combination = -1.0;
        }

        read_images<PlateRcResultImage>(rd, m_PlateRcResults, rd.count_at_most(kPlateRcResultBytes, m_Shell4s.size()));
    });
    if (!accepted) {
        m_BmRcResults.clear();
        m_ColumnSections.clear();
        m_PMSections.clear();
        m_ColRcResults.clear();
        m_RcShearResults.clear();
        m_PlateRcResults.clear();
    }
    return accepted;
}

// ---------------------------------------------------------------------------------------------------------
// ".rsd"

bool CMainDoc::WriteSteelResultFile(const std::string& path, double /*version*/)
{
    return write_side_file(path, [&](kyBinaryWriter& w) {
        if (m_SteelResults.empty())
            return false;
        w.i32(static_cast<std::int32_t>(m_SteelResults.size()));
        for (const kySteelResult& s : m_SteelResults) {
            kyImage<kSteelResultBytes> img;
            put_steel_result(img, s);
            write_ranges(w, img, kSteelResultRanges);
            write_list<SteelSectionResultImage>(w, s.sections);
        }
        return true;
    });
}

bool CMainDoc::ReadSteelResultFile(const std::string& path, double version)
{
    if (version < kSteelFrom)
        return true;
    const bool accepted = read_side_file(path, [&](kyBinaryReader& rd) {
        m_SteelResults.clear();
        m_SteelResults.resize(rd.count_at_most(kSteelResultStoredBytes + 4, m_Members.size()));
        for (kySteelResult& s : m_SteelResults) {
            kyImage<kSteelResultBytes> img;
            read_ranges(rd, img, kSteelResultRanges);
            get_steel_result(img, s);
            read_list<SteelSectionResultImage>(rd, s.sections);
        }
    });
    if (!accepted)
        m_SteelResults.clear();
    return accepted;
}
