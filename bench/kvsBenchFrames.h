// The generated 3-D frames and the memory reading the benchmarks share, so that every benchmark measures the
// same models the same way.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "fem/model/CkyStruct.h"

namespace kvsBenchFrames {

// Nodes are numbered from 1, x fastest, then z, then storey by storey upwards.
inline int frame_node(int bays, int i, int j, int k)
{
    const int side = bays + 1;
    return 1 + i + side * (j + side * k);
}

// Nodes `bay` apart in plan and `storey` per storey, in the model's length unit (by default 240 and 144, inches
// of the lb-in models that materials() makes), a column and two beams ending at every node above the base, and a
// fixed support at every base node.
inline void add_frame(CkyStruct& m, int bays, int storeys, double bay = 240.0, double storey = 144.0)
{
    const int side = bays + 1;
    auto id = [&](int i, int j, int k) { return frame_node(bays, i, j, k); };
    for (int k = 0; k <= storeys; ++k)
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                kyNd n(id(i, j, k));
                n.x = bay * i;
                n.y = storey * k;
                n.z = bay * j;
                m.m_Nodes.push_back(n);
            }
    int number = 0;
    auto add = [&](int a, int b) {
        kyBm r(++number);
        r.node1 = a;
        r.node2 = b;
        m.m_Members.push_back(r);
    };
    for (int k = 1; k <= storeys; ++k)
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                add(id(i, j, k - 1), id(i, j, k));
                if (i > 0)
                    add(id(i - 1, j, k), id(i, j, k));
                if (j > 0)
                    add(id(i, j - 1, k), id(i, j, k));
            }
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            kySupt s(id(i, j, 0));
            s.dofFlags = "222222";
            m.m_Supports.push_back(s);
        }
}

// One material, section and thickness, one load case and its combination, in lb and in: a document, whose
// units come from the profile, is put in those units too.
inline void materials(CkyStruct& m)
{
    m.m_bInteractive = false;
    const kyUnit lbIn; // a new record's units are lb and in
    std::copy(std::begin(lbIn.unitIndex), std::end(lbIn.unitIndex), m.m_Unit.unitIndex);
    kyMat mat(1);
    mat.E = 2.9e7;
    mat.Poisson = 0.3;
    mat.Density = 0.0;
    m.m_Materials = {mat};
    kySect s(1);
    s.A = 20.0;
    s.Ay = s.Az = 10.0;
    s.Iz = s.Iy = 800.0;
    s.J = 50.0;
    m.m_Sections = {s};
    kyThick t(1);
    t.fThick = 8.0;
    m.m_Thicknesses = {t};
    kyLoadCase lc(1);
    lc.label = "L1";
    m.m_LoadCases = {lc};
    kyLoadComb c("C1");
    c.items = {kyLoadCombItem{"L1", 1.0}};
    m.m_LoadCombs = {c};
    m.m_CaseLoads.assign(1, kyCaseLoad());
}

inline void frame(CkyStruct& m, int bays, int storeys)
{
    materials(m);
    add_frame(m, bays, storeys);
    const int side = bays + 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            kyNdLoad l(frame_node(bays, i, j, storeys));
            l.direction = 0;
            l.value = 1000.0;
            m.m_CaseLoads[0].ndLoads.push_back(l);
        }
}

// n x n shells, 48 apart, clamped along one edge, under a load out of the plane at every free node.
inline void plate(CkyStruct& m, int n)
{
    materials(m);
    auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            kyNd node(id(i, j));
            node.x = 48.0 * i;
            node.y = 48.0 * j;
            m.m_Nodes.push_back(node);
            if (i == 0) {
                kySupt s(id(i, j));
                s.dofFlags = "111111";
                m.m_Supports.push_back(s);
            } else {
                kyNdLoad l(id(i, j));
                l.direction = 2;
                l.value = -100.0;
                m.m_CaseLoads[0].ndLoads.push_back(l);
            }
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            kyShell4 s(j * n + i + 1);
            s.node1 = id(i, j);
            s.node2 = id(i + 1, j);
            s.node3 = id(i + 1, j + 1);
            s.node4 = id(i, j + 1);
            s.thickness = 1;
            s.mat = 1;
            m.m_Shell4s.push_back(s);
        }
}

// A private folder for the files a benchmark writes, removed when the program ends.
inline const std::filesystem::path& bench_folder()
{
    // Never destroyed: a static path would be gone before the exit handler that removes the folder runs.
    static const std::filesystem::path& made = *new std::filesystem::path([] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(bench_folder(), ec);
        });
        return std::filesystem::path(pattern);
    }());
    return made;
}

// The process high-water mark in MB, so a run after a larger one shows the larger.
inline double peak_mb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace kvsBenchFrames
