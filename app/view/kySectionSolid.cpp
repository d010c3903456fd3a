#include "app/view/kySectionSolid.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tools/kvsText.h"

namespace {

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool less_name(const kySect_AISC& a, const std::string& name)
{
    return CompareNoCase(a.AISC_Manual_Label, name) < 0;
}

// What identifies a file's contents for the cache: its size and when it was last written.
struct kyFileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const kyFileStamp&) const = default;
};

kyFileStamp stamp(const std::filesystem::path& p)
{
    std::error_code ec;
    kyFileStamp s;
    if (!std::filesystem::is_regular_file(p, ec))
        return s;
    s.size = std::filesystem::file_size(p, ec);
    s.time = std::filesystem::last_write_time(p, ec);
    s.exists = !ec;
    return s;
}

// The last list read, reused while the files, the labels and the unit stay the same: every list build
// would read the table again otherwise (the animation builds every frame).
struct kyAiscCache {
    std::filesystem::path table;
    kyFileStamp tableStamp, indexStamp;
    double g = 0.0;
    std::vector<std::string> labels;
    std::vector<kySect_AISC> shapes;
    bool valid = false;
};

kyAiscCache& cache()
{
    static kyAiscCache c;
    return c;
}

} // namespace

void kyAiscShapeList::Load(const std::vector<kySect>& sections, double g)
{
    m_Shapes.clear();
    std::vector<std::string> labels;
    for (const kySect& s : sections)
        if (get_shape(s.label) >= 0)
            labels.push_back(upper(s.label));
    std::sort(labels.begin(), labels.end());
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());

    const std::filesystem::path table = GetAiscTablePath();
    const kyFileStamp tableStamp = stamp(table), indexStamp = stamp(GetAiscIndexPath());
    kyAiscCache& c = cache();
    if (c.valid && c.table == table && c.tableStamp == tableStamp && c.indexStamp == indexStamp && c.g == g &&
        c.labels == labels) {
        m_Shapes = c.shapes;
        return;
    }
    // Without both files there is nothing to read; the index reader would complain once per label.
    if (tableStamp.exists && indexStamp.exists && !labels.empty()) {
        std::ifstream in(table, std::ios::binary);
        if (in.is_open())
            for (const std::string& label : labels) {
                kySect_AISC shape;
                if (get_aisc_section(shape, in, label) < 0)
                    continue;
                convert_aisc_units(shape, g);
                m_Shapes.push_back(std::move(shape));
            }
    }
    std::sort(m_Shapes.begin(), m_Shapes.end());
    c = {table, tableStamp, indexStamp, g, std::move(labels), m_Shapes, true};
}

const kySect_AISC* kyAiscShapeList::Find(const std::string& label) const
{
    const auto it = std::lower_bound(m_Shapes.begin(), m_Shapes.end(), label, less_name);
    return it != m_Shapes.end() && EqualNoCase(it->AISC_Manual_Label, label) ? &*it : nullptr;
}

namespace {

kySectionSolid solid(kyMemberShape shape, std::array<double, 4> dims, kySolidColors colors, bool hollow = false)
{
    return {{shape, dims, hollow}, colors, false};
}

double first_non_zero(double a, double b, double c)
{
    return a != 0.0 ? a : b != 0.0 ? b : c;
}

kySectionSolid aisc_solid(const kySect_AISC& a, double g)
{
    using M = kyMemberShape;
    const auto P = kySolidColors::Plain;
    switch (get_shape(a.AISC_Manual_Label)) {
    case kyAISC_W:
    case kyAISC_M:
    case kyAISC_S:
    case kyAISC_HP:
        return solid(M::WideF, {a.bf, a.d}, P);
    case kyAISC_C:
    case kyAISC_MC:
        return solid(M::Channel, {a.bf, a.d, a.x}, P);
    case kyAISC_L:
        return solid(M::Angle, {a.b, a.d, a.x, a.y}, P);
    case kyAISC_WT:
    case kyAISC_MT:
    case kyAISC_ST:
        return solid(M::WideT, {a.bf, a.d, a.y}, P);
    case kyAISC_2L:
        return solid(M::DoubleAngle, {a.b, a.d, get_2L_back2back_distance(a.AISC_Manual_Label) * g, a.y}, P);
    case kyAISC_HSS:
    case kyAISC_TS:
        return solid(M::Rect, {first_non_zero(a.B, a.b, a.bf), first_non_zero(a.Ht, a.OD, a.d)}, P, true);
    case kyAISC_HSSP:
    case kyAISC_PIPE:
        return solid(M::Round, {a.OD * 0.5}, P, true);
    default:
        return {};
    }
}

} // namespace

kySectionSolid SectionShape(const kySect& section, const kyAiscShapeList& aisc, double f, double g)
{
    using M = kyMemberShape;
    const auto U = kySolidColors::User;
    const std::string label = upper(section.label);
    auto has = [&](const char* word) { return label.find(word) != std::string::npos; };
    const double w = section.b, d = section.d;
    // The first row that matches wins; a keyword whose dimensions are missing falls through to the next.
    if (has("RECT") && w > 0 && d > 0)
        return solid(M::Rect, {w * f, d * f}, U);
    if (has("WIDEF") && w > 0 && d > 0)
        return solid(M::WideF, {w * f, d * f}, U);
    if (has("ROUND") && d > 0)
        return solid(M::Round, {d * 0.5 * f}, U);
    if (has("TEE") && d > 0)
        return solid(M::WideT, {w * f, d * f, d / 3 * f}, U);
    if ((has("SAWNLUM") || has("GLULAMW") || has("GLULAMS")) && w > 0 && d > 0)
        return solid(M::Rect, {w * f, d * f}, kySolidColors::Timber);
    if (label == "RIGID_LINK") {
        kySectionSolid link;
        link.rigidLink = true;
        return link;
    }
    if (const kySect_AISC* a = aisc.Find(label))
        return aisc_solid(*a, g);
    if (!(section.A > 0))
        return {};
    // The rectangle of the same area and moment of inertia. Without a moment of inertia (a bar given by
    // its area alone) that rectangle would be infinitely wide: the square of the same area is drawn.
    const double A = section.A, I = section.Iz;
    const double h = I > 0 ? std::sqrt(12.0 * I / A) : std::sqrt(A);
    return solid(M::Rect, {A / h * f, h * f}, kySolidColors::Plain);
}
