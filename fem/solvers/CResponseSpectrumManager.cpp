/*
 * Holds a list of response spectra in memory, moves it to and from a little-endian binary file,
 * and interpolates accelerations from it. Loading passes through Reader, which counts the bytes
 * left so that damaged counts are refused before memory is reserved, and the finished list then
 * replaces the old one in a single step. Saving runs the other way: the put_ functions build the
 * whole file image as a string, and replace_file swaps it in on disk. The lookups work on the list
 * as it stands, so a load or SetSpectra has to come first.
 */
#include "fem/solvers/CResponseSpectrumManager.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyRecordBase.h"

// The one shared list. Copying the class is allowed, so a manager held by value is a detached list
// whose changes do not reach this one.
CResponseSpectrumManager CResponseSpectrumManager::m_Manager;

namespace {

// Record layout of the file: label of 128 UTF-16 units, flag, point count, then the points.
constexpr std::size_t kLabelUnits = 128;
// 256 bytes of label plus two 4-byte integers make 264 bytes, the least any record can take.
constexpr std::size_t kRecordHead = kLabelUnits * 2 + 4 + 4;
// Two 8-byte doubles: period, then acceleration.
constexpr std::size_t kPointBytes = 16;

// The path is the sole argument, so format must hold exactly one %s.
void report(const char* format, const std::string& path)
{
    GetHost().MessageBox(kyFormat(format, path.c_str()), "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
}

// Sequential little-endian reads that know how much of the file is left.
class Reader {
public:
    Reader(std::istream& in, std::uint64_t size) : m_In(in), m_Left(size) {}

    std::uint64_t left() const { return m_Left; }

    bool bytes(unsigned char* out, std::size_t n)
    {
        // The length is tested before the stream is touched, and m_Left drops only after a full
        // read, so left() stays right for the count checks in LoadFile.
        if (m_Left < n || !m_In.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)))
            return false;
        m_Left -= n;
        return true;
    }
    bool int32(std::int32_t& v)
    {
        unsigned char b[4];
        if (!bytes(b, 4))
            return false;
        // Each byte is widened to unsigned before its shift, since a high byte shifted as int
        // could run into the sign bit. Bytes 2C 01 00 00 give 0x12C = 300 on a host of either byte
        // order.
        v = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                      std::uint32_t(b[3]) << 24);
        return true;
    }
    bool real(double& v)
    {
        unsigned char b[8];
        if (!bytes(b, 8))
            return false;
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i)
            u = u << 8 | b[i];
        v = std::bit_cast<double>(u);
        return true;
    }
    // Consumes the full 256 bytes even when the text ends early; otherwise the flag and point
    // count behind it would be read from the wrong place.
    bool label(std::string& out)
    {
        unsigned char b[kLabelUnits * 2];
        if (!bytes(b, sizeof b))
            return false;
        std::u16string units;
        for (std::size_t i = 0; i < kLabelUnits; ++i) {
            const char16_t c = static_cast<char16_t>(b[2 * i] | b[2 * i + 1] << 8);
            if (c == 0)
                break;
            units.push_back(c);
        }
        // A field without a terminating zero still yields at most a label's worth of characters.
        out = cut_text(utf16_to_utf8(units), kLabelChars);
        return true;
    }

private:
    std::istream& m_In;
    std::uint64_t m_Left;
};

void put_int32(std::string& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(u >> (8 * i) & 0xFF));
}

void put_real(std::string& out, double v)
{
    const auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>(u >> (8 * i) & 0xFF));
}

void put_label(std::string& out, const std::string& label)
{
    std::u16string units = utf8_to_utf16(label);
    // Room for the terminating zero; never leave half a surrogate pair.
    if (units.size() > kLabelUnits - 1) {
        units.resize(kLabelUnits - 1);
        // A high surrogate in the last kept place has lost its partner to the cut, so it goes too.
        // The resize below then pads with zeros, which keeps the field at 256 bytes and always
        // terminated.
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back();
    }
    units.resize(kLabelUnits, u'\0');
    for (char16_t c : units) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
}

// Field order and widths must match what LoadFile reads; change both together. One spectrum with 3
// points gives 4 + 264 + 3 * 16 = 316 bytes.
std::string file_bytes(const std::vector<kySpectrum>& spectra)
{
    std::string out;
    put_int32(out, static_cast<std::int32_t>(spectra.size()));
    for (const kySpectrum& s : spectra) {
        put_label(out, s.label);
        put_int32(out, s.generated);
        put_int32(out, static_cast<std::int32_t>(s.points.size()));
        for (const kySpectrumDataPoint& p : s.points) {
            put_real(out, p.period);
            put_real(out, p.acceleration);
        }
    }
    return out;
}

// Writes bytes to a new file beside path and renames it over path once it is safely closed.
// Returns 0 on success, else 1 when the temporary file cannot be made, 2 when writing or renaming fails.
int replace_file(const std::string& path, const std::string& bytes)
{
    if (FileKindOf(path) == kyFileKind::Other)
        return 1; // a FIFO or device of the user's is not replaced
    // The temporary name shares the target's directory because rename cannot cross file systems.
    // mkstemp overwrites the X characters in temp, so temp names the real file from here on.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return 1;
    struct stat st {};
    // mkstemp creates the file readable by its owner alone, so the permissions of the file being
    // replaced are carried over, or 0644 is used for a new one.
    const mode_t mode = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // An interrupted write is repeated with the same range; a short write only advances p and
        // left, and the loop sends the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The call stands left of && so that it runs even after a failed write; the same order below
    // makes sure the descriptor is closed. Syncing before the rename keeps path from naming data
    // that has not reached the disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0)
        return 0;
    ::unlink(temp.c_str());
    return 2;
}

} // namespace

int CResponseSpectrumManager::LoadFile(const std::string& path)
{
    // A FIFO would block the open and a device never ends: only a regular file is read.
    const kyFileKind kind = FileKindOf(path);
    std::ifstream in;
    if (kind == kyFileKind::Regular)
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        report(kind == kyFileKind::Other ? "Error opening the spectra file %s\nIt is not a regular file."
                                         : "Error opening the spectra file %s",
               path);
        return 0;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in)
        return 0;
    Reader reader(in, static_cast<std::uint64_t>(size));

    std::int32_t count = 0;
    // A count below one is a failure as well, so the current list is kept.
    if (!reader.int32(count) || count < 1)
        return 0;
    // Every record takes at least its head: a larger count than the file can hold is corrupt, not a reason
    // to allocate.
    if (static_cast<std::uint64_t>(count) > reader.left() / kRecordHead)
        return 0;

    // Built aside so that a file that fails halfway leaves the library as it was.
    std::vector<kySpectrum> spectra(static_cast<std::size_t>(count));
    for (kySpectrum& s : spectra) {
        std::int32_t flag = 0, points = 0;
        if (!reader.label(s.label) || !reader.int32(flag) || !reader.int32(points) || points < 1)
            return 0;
        // Tested before the resize, so a damaged count cannot trigger a huge allocation. With 40
        // bytes left, 40 / 16 = 2 points fit and a count of 3 is refused.
        if (static_cast<std::uint64_t>(points) > reader.left() / kPointBytes)
            return 0; // truncated: missing points must not read as zeros
        s.generated = flag;
        s.points.resize(static_cast<std::size_t>(points));
        for (kySpectrumDataPoint& p : s.points)
            if (!reader.real(p.period) || !reader.real(p.acceleration))
                return 0;
    }
    // Reached only once every record has been read. References to single spectra taken through
    // GetSpectra are invalid afterwards.
    m_Spectra = std::move(spectra);
    return 1;
}

int CResponseSpectrumManager::SaveFile(const std::string& path) const
{
    switch (replace_file(path, file_bytes(m_Spectra))) {
    case 0:
        return 1;
    case 1:
        report("Error opening the spectra file %s", path);
        return 0;
    default:
        report("Error writing the spectra file %s", path);
        return 0;
    }
}

void CResponseSpectrumManager::SetSpectra(const std::vector<kySpectrum>& spectra)
{
    if (&spectra != &m_Spectra)
        m_Spectra = spectra;
}

// Walks the intervals in order and tests exact matches first, so where two neighbouring points
// share a period the earlier one's acceleration is returned. Writing i + 1 < n rather than i < n -
// 1 keeps an empty list from wrapping the unsigned size.
double CResponseSpectrumManager::GetValue(const kySpectrum& spectrum, double period) const
{
    const std::vector<kySpectrumDataPoint>& p = spectrum.points;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (period == p[i].period)
            return p[i].acceleration;
        if (i == 0 && period < p[0].period)
            return p[0].acceleration;
        if (period == p[i + 1].period)
            return p[i + 1].acceleration;
        if (i + 2 == n && period > p[n - 1].period)
            return p[n - 1].acceleration;
        // The strict upper bound means the two periods differ, so the division is never by zero.
        // Between (0.1, 2.0) and (0.5, 6.0), a period of 0.2 gives 2.0 + 0.1 / 0.4 * 4.0 = 3.0.
        if (p[i].period <= period && period < p[i + 1].period)
            return p[i].acceleration + (period - p[i].period) / (p[i + 1].period - p[i].period) *
                                           (p[i + 1].acceleration - p[i].acceleration);
    }
    return 0.0;
}

double CResponseSpectrumManager::GetValue(int index, double period) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Spectra.size())
        return 0.0;
    return GetValue(m_Spectra[index], period);
}

bool CResponseSpectrumManager::FindSpectrum(kySpectrum& spectrum, int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Spectra.size())
        return false;
    spectrum = m_Spectra[index];
    return true;
}

int CResponseSpectrumManager::FindSpectrum(const std::string& name) const
{
    for (std::size_t i = 0; i < m_Spectra.size(); ++i)
        if (EqualNoCase(m_Spectra[i].label, name))
            return static_cast<int>(i);
    return -1;
}

int CResponseSpectrumManager::CheckSpectrum(const kySpectrum& spectrum) const
{
    if (spectrum.label.empty())
        return 0;
    // Only the first spectrum with this label is compared; a later one with the same label is not
    // tried. Points are matched by position, and the generated flag plays no part.
    const int i = FindSpectrum(spectrum.label);
    if (i < 0)
        return -1;
    const std::vector<kySpectrumDataPoint>& mine = m_Spectra[i].points;
    // Equal sizes are also what makes indexing both lists with j valid below.
    if (mine.size() != spectrum.points.size())
        return -1;
    for (std::size_t j = 0; j < mine.size(); ++j)
        if (!is_equal(mine[j].period, spectrum.points[j].period, 5e-7) ||
            !is_equal(mine[j].acceleration, spectrum.points[j].acceleration, 5e-7))
            return -1;
    return i;
}

std::string CResponseSpectrumManager::FindUniqueSpectrumName(const std::vector<kySpectrum>& spectra,
                                                             const std::string& name) const
{
    // Names are checked against the list passed in, not the library, and without regard to case:
    // with "eq" and "EQ_1" taken, "EQ" becomes "EQ_2".
    std::set<std::string, CStringCompareNoCase> taken;
    for (const kySpectrum& s : spectra)
        taken.insert(s.label);
    for (int i = 0; i < 10000; ++i) {
        const std::string suffix = i == 0 ? std::string() : kyFormat("_%d", i);
        // A candidate longer than a label would lose its suffix when saved and collide after all.
        const std::string candidate = cut_text(name, kLabelChars - suffix.size()) + suffix;
        if (!taken.contains(candidate))
            return candidate;
    }
    return std::string();
}
