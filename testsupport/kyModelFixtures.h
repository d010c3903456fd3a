// Small model records shared by the model tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kyElementRecords.h"
#include "kyException.h"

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
