// Small model records shared by the tests of every library.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyException.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyMesh.h"
#include "tools/kyPropertyRecords.h"

inline kyNd node(int n, double x, double y = 0.0, double z = 0.0)
{
    kyNd r(n);
    r.x = x;
    r.y = y;
    r.z = z;
    return r;
}

inline kyBm member(int n, int i, int j)
{
    kyBm r(n);
    r.node1 = i;
    r.node2 = j;
    return r;
}

inline kyShell3 shell3(int n, int a, int b, int c)
{
    kyShell3 r(n);
    r.node1 = a;
    r.node2 = b;
    r.node3 = c;
    return r;
}

inline kyShell4 shell4(int n, int a, int b, int c, int d)
{
    kyShell4 r(n);
    r.node1 = a;
    r.node2 = b;
    r.node3 = c;
    r.node4 = d;
    return r;
}

inline kyBrick brick(int n, const int (&c)[8])
{
    kyBrick r(n);
    r.node1 = c[0];
    r.node2 = c[1];
    r.node3 = c[2];
    r.node4 = c[3];
    r.node5 = c[4];
    r.node6 = c[5];
    r.node7 = c[6];
    r.node8 = c[7];
    return r;
}

// A support of node n with the given freedom flags; `imposed` is a settlement along freedom `dof`.
inline kySupt support(int n, const char* flags, int dof = 0, double imposed = 0.0)
{
    kySupt s(n);
    s.dofFlags = flags;
    s.displacement[dof] = imposed;
    return s;
}

inline kyNdLoad nodal(int n, int dof, double value)
{
    kyNdLoad l(n);
    l.direction = dof;
    l.value = value;
    return l;
}

// Uniform load along the member's local y over its whole length.
inline kyLnLoad uniform(int memberNumber, double w)
{
    kyLnLoad l(memberNumber);
    l.coordinate_type = 0;
    l.distance_type = 0;
    l.direction = 1;
    l.distance1 = 0.0;
    l.distance2 = 1.0;
    l.value1 = l.value2 = w;
    return l;
}

// Two points, the straight curve between them and one region bounded by it: a mesh that is not the default.
inline void FillTwoPointMesh(kyMesh& mesh)
{
    kyMeshPoint p1(1), p2(2);
    p1.label = "P1";
    p2.label = "P2";
    p2.x = 10;
    mesh.points = {{"P1", p1}, {"P2", p2}};
    kyMeshCurve c1(1);
    c1.label = "C1";
    c1.points = {1, 2};
    c1.type = 1;
    c1.step = 2.5;
    mesh.curves = {{"C1", c1}};
    kyMeshRegion r1(1);
    r1.label = "R1";
    r1.curves = {"C1"};
    r1.ref = 0.2;
    mesh.regions = {{1, r1}};
}

// A nodal, line, 3- and 4-node surface and coupled spring, each with a stiffness that is not the default.
template <class Model> void FillOneSpringOfEachKind(Model& d)
{
    kySpring nodal(3), line(1), surface3(1), surface4(1);
    nodal.dofFlags = "100000";
    nodal.K[0] = 1500;
    line.K[2] = 20;
    surface3.K[1] = 0.5;
    surface4.K[2] = 250;
    d.m_NodalSprings = {nodal};
    d.m_LineSprings = {line};
    d.m_Shell3Springs = {surface3};
    d.m_Shell4Springs = {surface4};
    kyCoupledSpring coupled(4);
    coupled.K[0] = 10;
    coupled.K[20] = 7;
    d.m_CoupledSprings = {coupled};
}

inline kyRels release(int n, const char* end1, const char* end2)
{
    kyRels r(n);
    r.end1_Flag = end1;
    r.end2_Flag = end2;
    return r;
}

template <typename T> std::vector<int> numbers(const std::vector<T>& records)
{
    std::vector<int> v;
    for (const T& r : records)
        v.push_back(r.number);
    return v;
}

// The message of the kyException that f throws; empty when it throws none.
inline std::string thrown_by(const std::function<void()>& f)
{
    try {
        f();
    } catch (const kyException& e) {
        return e.message;
    }
    return "";
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
