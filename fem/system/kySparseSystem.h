// The sparse form of the global system: the lower triangle in compressed columns (the upper rows of the
// equations), its pattern taken once from every location vector of the run, so that assembly only adds into
// fixed places and the ordering of the first factorization serves every later one. The factorization goes
// to a kySparseSolver.
#pragma once

#include <climits>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kySparseSolver.h"

class kyBesideTask;

class kySparseSystem final : public kyGlobalSystem {
public:
    // With `orderBeside` and more than one thread, the ordering of the first factorization starts on a thread of
    // the pool as soon as the elements' graph is known, while the pattern is built and the stiffness assembled:
    // the caller asks only for a run that factorises in core.
    kySparseSystem(const kySystemSource& model, kySolutionData& data, bool orderBeside = false);
    ~kySparseSystem() override;

    kyForm Form() const override { return kyForm::Sparse; }
    int Equations() const override { return m_nEquations; }
    void Zero() override;
    void AddElementMatrix(const int* lv, const double* ke, int count) override;
    void AddElementMatrix(const int* lv, const double128* ke, int count) override;
    void AddElementMatrixRows(const int* lv, const double* ke, int count, int rowFrom, int rowTo) override;
    void AddDiagonal(int equation, const double128& value) override;
    double128 Diagonal(int equation) const override;
    double Term(int r, int c) const override;
    double MaxDiagonal() const override;
    void KeepDiagonal() override {}

    // A non-positive pivot is never tolerated here: it is thrown as its equation.
    int Factorise(kyRunControl* model, int comb, bool tolerate) override;
    void Solve(kyRunControl* model, double128* v, int comb) override;
    // In passes over the factor that take several vectors each, when the solver gives each the bits of its
    // solution alone; one at a time otherwise.
    void SolveMany(kyRunControl* model, double128* const* v, int count) override;
    int LostDigits(int* equation = nullptr) const override;
    void Release() override;
    std::string ErrorText() const override;

    // Stored terms of the lower triangle (explicit zeros included).
    std::int64_t Terms() const;
    const kyLowerCsc& Matrix() const;
    // Orders the matrix from its pattern (its values are not read) on a thread of the pool while `beside` runs
    // on this one, then waits for the ordering, taking Escape through `model`: the first factorization finds
    // it done. An ordering started with the system is waited for the same way. Only `beside` speaks to the host.
    // A failure of the ordering is left for the factorization to report, as it would have; one of `beside` is
    // raised at once, the ordering still running (whatever ends the system waits for it). With one thread, out
    // of core or once ordered, `beside` alone runs.
    void OrderWhile(kyRunControl* model, const std::function<void()>& beside);
    // Factorises out of core from now on (MakeOutOfCoreSolver); throws kyException as it does.
    void UseOutOfCore(const std::filesystem::path& cacheFolder, int maxCoreMB);
    // The solver, made on the first factorization (null before) or by UseOutOfCore.
    const kySparseSolver* Solver() const { return m_pSolver.get(); }
    // Residual steps after each solution.
    static constexpr int kRefinementSteps = 2;

private:
    kySolutionData& m_Data;
    int m_nEquations = 0;
    std::unique_ptr<kySparseSolver> m_pSolver;
    bool m_bAnalysed = false;
    std::vector<double> m_Diagonal; // before the last factorization, for the lost digits
    std::string m_Error;
    // An ordering done by OrderWhile for the next factorization: whether it succeeded, or what it threw.
    bool m_bOrdered = false;
    bool m_bOrderedOk = false;
    std::exception_ptr m_OrderFailure;
    // The lost digits of the last factorization and their equation, measured once (-1 not yet).
    mutable int m_nLostDigits = -1;
    mutable int m_nLostAt = 0;

    // The ordering started with the system while it runs; last, so that it ends before what it writes goes.
    std::unique_ptr<kyBesideTask> m_pOrdering;

    void start_ordering(const std::vector<std::int64_t>& groups);
    // Waits for the ordering started with the system, taking Escape through `model` (an abort is raised once
    // it has ended, the factor released).
    void await_ordering(kyRunControl* model);
    std::size_t position(int r, int c) const; // 1-based, r <= c; throws when outside the pattern
    void solve_together(kyRunControl* model, double128* const* v, int count);
    template <typename S> void add(const int* lv, const S* ke, int count, int rowFrom = 1, int rowTo = INT_MAX);
};
