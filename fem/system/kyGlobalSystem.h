// The global stiffness of one run behind one interface: the element groups, the boundary conditions and the
// runs add terms, factorise and solve through it, whatever form the solver setting chose. The form is chosen
// once, when the run first asks for it (GlobalSystem), from the setting and the solution data.
#pragma once

#include <memory>
#include <string>

#include "qfloat128/double128.h"

class kyIntTable;
class kyRunControl;
struct kySolutionData;

// The solvers a model can ask for, and the forms a global system takes.
enum class kySolverKind { Skyline64, Skyline128, Sparse };

// The solver setting (the model's integer m_nSolver): 0 the 64-bit skyline, 2 the sparse solver, any other
// value the 128-bit skyline.
kySolverKind SolverKind(int solverSetting);

// What a global system takes from its model: the count of equations, read at each use as the run sets it, the
// equation table (rows 1..6 by dof, columns by node position) and the solver setting.
struct kySystemSource {
    const int* equations;
    const kyIntTable* equationNumbers;
    int solverSetting;
};

class kyGlobalSystem {
public:
    using double128 = kvsDouble128NS::double128;
    using kyForm = kySolverKind;

    virtual ~kyGlobalSystem() = default;

    virtual kyForm Form() const = 0;
    // Terms kept in 128 bits.
    bool Wide() const { return Form() == kyForm::Skyline128; }
    virtual int Equations() const = 0;

    // Every term back to zero; the profile or pattern stays.
    virtual void Zero() = 0;
    // A symmetric element matrix through its location vector lv[1..count] (1-based equations, 0 for none);
    // ke is count x count by rows and only its upper part is read: for lv[j] <= lv[i], ke[j][i].
    virtual void AddElementMatrix(const int* lv, const double* ke, int count) = 0;
    virtual void AddElementMatrix(const int* lv, const double128* ke, int count) = 0;
    // The same, only the terms of rows rowFrom..rowTo-1 (the lower equation of each term's pair): threads that
    // own disjoint rows add elements side by side, each term still summed in the order of the elements.
    virtual void AddElementMatrixRows(const int* lv, const double* ke, int count, int rowFrom, int rowTo) = 0;
    virtual void AddDiagonal(int equation, const double128& value) = 0;
    virtual double128 Diagonal(int equation) const = 0;
    // The term of row r, column c (1-based, either order); 0 outside the profile or pattern.
    virtual double Term(int r, int c) const = 0;
    // The largest diagonal term, 0 when none is positive.
    virtual double MaxDiagonal() const;
    // Keeps the diagonal as it is before factorization, for the lost-digits measure.
    virtual void KeepDiagonal() = 0;

    // Factorises in place. Returns 1, or 0 when a non-positive pivot was met and tolerated; a non-positive
    // pivot that is not tolerated is thrown as the int equation (1-based). A failure of the solver itself is a
    // kyException with ErrorText.
    virtual int Factorise(kyRunControl* model, int comb, bool tolerate) = 0;
    // Replaces v[1..n] (entry 0 unused) by the solution.
    virtual void Solve(kyRunControl* model, double128* v, int comb) = 0;
    // The same for count vectors in one pass where the form can; each gets the bits of its own solution.
    virtual void SolveMany(kyRunControl* model, double128* const* v, int count);
    // Most decimal digits lost by the last factorization (diagonal over pivot), and at which equation.
    virtual int LostDigits(int* equation = nullptr) const = 0;
    // Frees the factor; the next Factorise starts again.
    virtual void Release() {}
    virtual std::string ErrorText() const { return {}; }
};

// The form of the model's solver setting (SolverKind), but the 128-bit skyline where the sparse setting meets
// data that asks for skyline storage (the frequency run). The skyline forms work on the data's skyline arrays;
// the sparse form takes its pattern from the data's location vectors.
std::unique_ptr<kyGlobalSystem> MakeGlobalSystem(const kySystemSource& model, kySolutionData& data);
// The run's system, made on first use.
kyGlobalSystem& GlobalSystem(const kySystemSource& model, kySolutionData& data);
