// Element passes on the solver's threads, with the bits and the messages of one thread. Stiffness: the
// matrices of a run of elements are computed side by side; then, on the caller's thread and in the order of
// the elements, the run says what it says (progress, messages, state of the model); then each thread adds the
// terms of its own rows of the global matrix, element after element, so that every term is the same sum.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <exception>
#include <vector>

#include "fem/model/CkyModelData.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kyIntTable.h"
#include "fem/system/kySolverThreads.h"
#include "tools/kvsHost.h"
#include "tools/kvsParallel.h"

// One element's matrix as its group assembles it (by rows, the upper part read), its location vector, the
// range of its equations, and a note its group leaves for the ordered pass.
template <int N> struct kyElementMatrix {
    double K[N][N];
    int lv[N + 1] = {};
    int lo = 0, hi = 0;
    int note = 0;
};

// compute(e, m) runs on the threads for elements 0..count-1 and may only read what other elements share; it
// fills m.K and returns whether the element adds a matrix. inOrder(e, m, computed) then runs on the caller's
// thread element by element and returns whether the element is added. An exception of compute is raised at
// its element, after inOrder of that element and after the elements before it are added, as on one thread.
// shown: the percentage taken as already shown when the pass starts.
template <int N, typename Compute, typename InOrder>
void AssembleElementsOnThreads(CkyModelData& s, kyGlobalSystem& system, const kyIntTable& lm, int count, int shown,
                               Compute&& compute, InOrder&& inOrder)
{
    const int threads = ProfileSolverThreads();
    const int run = 128 * threads;
    std::vector<kyElementMatrix<N>> matrices(static_cast<std::size_t>(std::min(count, run)));
    std::vector<std::exception_ptr> failures(matrices.size());
    std::vector<char> computed(matrices.size());
    const int equations = system.Equations();
    for (int first = 0; first < count; first += run) {
        const int size = std::min(run, count - first);
        ParallelRanges(static_cast<std::size_t>(size), threads, [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k) {
                const int e = first + static_cast<int>(k);
                kyElementMatrix<N>& m = matrices[k];
                failures[k] = nullptr;
                computed[k] = 0;
                m.note = 0;
                try {
                    computed[k] = compute(e, m) ? 1 : 0;
                } catch (...) {
                    failures[k] = std::current_exception();
                    continue;
                }
                if (!computed[k])
                    continue;
                m.lo = INT_MAX;
                m.hi = 0;
                for (int j = 1; j <= N; ++j) {
                    const int q = m.lv[j] = lm[e + 1][j];
                    if (q > 0) {
                        m.lo = std::min(m.lo, q);
                        m.hi = std::max(m.hi, q);
                    }
                }
            }
        });
        int end = first + size;
        std::exception_ptr failure;
        for (int e = first; e < first + size; ++e) {
            const int p = static_cast<int>(100LL * e / count);
            if (p != shown) {
                shown = p;
                s.peek_msg();
                if (s.has_solver_wnds())
                    GetHost().Progress(p);
            }
            const std::size_t k = static_cast<std::size_t>(e - first);
            computed[k] = inOrder(e, matrices[k], computed[k] != 0) ? computed[k] : 0;
            if (failures[k]) {
                failure = failures[k];
                end = e;
                break;
            }
        }
        // The rows are split over the equations this run of elements reaches, not over all of them: a run of
        // neighbours reaches few, which would leave them all to one thread.
        int low = equations + 1, high = 0;
        for (int e = first; e < end; ++e) {
            const std::size_t k = static_cast<std::size_t>(e - first);
            if (computed[k]) {
                low = std::min(low, matrices[k].lo);
                high = std::max(high, matrices[k].hi);
            }
        }
        const long long reached = std::max(0, high + 1 - low);
        ParallelRanges(static_cast<std::size_t>(threads), threads, [&](std::size_t from, std::size_t to) {
            for (std::size_t t = from; t < to; ++t) {
                const int rowFrom = low + static_cast<int>(reached * static_cast<long long>(t) / threads);
                const int rowTo = low + static_cast<int>(reached * static_cast<long long>(t + 1) / threads);
                if (rowFrom >= rowTo)
                    continue;
                for (int e = first; e < end; ++e) {
                    const std::size_t k = static_cast<std::size_t>(e - first);
                    const kyElementMatrix<N>& m = matrices[k];
                    if (computed[k] && m.hi >= rowFrom && m.lo < rowTo)
                        system.AddElementMatrixRows(m.lv, &m.K[0][0], N, rowFrom, rowTo);
                }
            }
        });
        if (failure)
            std::rethrow_exception(failure);
    }
}

// work(i) on the solver's threads for the elements 0..count-1, each writing only what is its own; then, in the
// order of the elements, the progress as from one thread, and the exception of the first element that failed,
// raised after failed(i) is told its index. shown: as above.
template <typename Work, typename Failed>
void RecoverElementsOnThreads(CkyModelData& s, std::size_t count, int shown, Work&& work, Failed&& failed)
{
    std::vector<std::exception_ptr> failures(count);
    ParallelRanges(count, ProfileSolverThreads(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            try {
                work(i);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    });
    for (std::size_t i = 0; i < count; ++i) {
        const int p = static_cast<int>(100 * (i + 1) / count);
        if (p != shown) {
            shown = p;
            s.peek_msg();
            if (s.has_solver_wnds())
                GetHost().Progress(p);
        }
        if (failures[i]) {
            failed(i);
            std::rethrow_exception(failures[i]);
        }
    }
}
