// Combination of modal responses into one design value: absolute sum, square root of the sum of squares
// (SRSS) and complete quadratic combination (CQC), for plain numbers and component by component for the
// result records. The combined magnitude never depends on the reference mode; the reference only lends its
// sign (per component), so a missing reference (index -1 or out of range) gives positive values.
#pragma once

#include <vector>

#include "tools/kyResultRecords.h"

// 1.0 for x >= 0, else -1.0 (NaN too).
double get_sign(double x);

// The reference mode's response, or 0.0 / the empty record when the index is out of range.
double get_sign_r(const std::vector<double>& modal, int reference);
kyResult6Val get_sign_r(const std::vector<kyResult6Val>& modal, int reference);
kyVMD get_sign_r(const std::vector<kyVMD>& modal, int reference);
kyShellStress get_sign_r(const std::vector<kyShellStress>& modal, int reference);
kyBrickStress get_sign_r(const std::vector<kyBrickStress>& modal, int reference);
kyMultiDofConstraintForce get_sign_r(const std::vector<kyMultiDofConstraintForce>& modal, int reference);

// `modal` holds one response per mode, `omega` the circular frequencies of the same modes (rad/s) and
// `damping` the critical damping ratio. ABSSUM and SRSS ignore omega and damping; CQC falls back to SRSS when
// damping <= 0 and throws kyException when omega holds fewer values than there are modes.
double calc_modal_abssum(const std::vector<double>& modal, const std::vector<double>& omega, double damping,
                         int reference);
double calc_modal_srss(const std::vector<double>& modal, const std::vector<double>& omega, double damping,
                       int reference);
double calc_modal_cqc(const std::vector<double>& modal, const std::vector<double>& omega, double damping,
                      int reference);

// The CQC correlation of two modes with frequency ratio r = omega_i / omega_j (Der Kiureghian, equal damping).
double cqc_correlation(double r, double damping);

// The same rules for every combined component of a record; the returned record carries the identity fields
// of the empty record (number -1; position 0; constraint nodes -1 and freedoms 0).
kyResult6Val calc_modal_abssum(const std::vector<kyResult6Val>& modal, const std::vector<double>& omega, double damping,
                               int reference);
kyResult6Val calc_modal_srss(const std::vector<kyResult6Val>& modal, const std::vector<double>& omega, double damping,
                             int reference);
kyResult6Val calc_modal_cqc(const std::vector<kyResult6Val>& modal, const std::vector<double>& omega, double damping,
                            int reference);
kyVMD calc_modal_abssum(const std::vector<kyVMD>& modal, const std::vector<double>& omega, double damping,
                        int reference);
kyVMD calc_modal_srss(const std::vector<kyVMD>& modal, const std::vector<double>& omega, double damping, int reference);
kyVMD calc_modal_cqc(const std::vector<kyVMD>& modal, const std::vector<double>& omega, double damping, int reference);
kyShellStress calc_modal_abssum(const std::vector<kyShellStress>& modal, const std::vector<double>& omega,
                                double damping, int reference);
kyShellStress calc_modal_srss(const std::vector<kyShellStress>& modal, const std::vector<double>& omega, double damping,
                              int reference);
kyShellStress calc_modal_cqc(const std::vector<kyShellStress>& modal, const std::vector<double>& omega, double damping,
                             int reference);
kyBrickStress calc_modal_abssum(const std::vector<kyBrickStress>& modal, const std::vector<double>& omega,
                                double damping, int reference);
kyBrickStress calc_modal_srss(const std::vector<kyBrickStress>& modal, const std::vector<double>& omega, double damping,
                              int reference);
kyBrickStress calc_modal_cqc(const std::vector<kyBrickStress>& modal, const std::vector<double>& omega, double damping,
                             int reference);
kyMultiDofConstraintForce calc_modal_abssum(const std::vector<kyMultiDofConstraintForce>& modal,
                                            const std::vector<double>& omega, double damping, int reference);
kyMultiDofConstraintForce calc_modal_srss(const std::vector<kyMultiDofConstraintForce>& modal,
                                          const std::vector<double>& omega, double damping, int reference);
kyMultiDofConstraintForce calc_modal_cqc(const std::vector<kyMultiDofConstraintForce>& modal,
                                         const std::vector<double>& omega, double damping, int reference);

// Adds one direction's combined response: every combined component of total += part's x factors[direction].
// The identity fields of total (number, position) stay.
void addDirectionalStress(kyVMD& total, const kyVMD& part, const double* factors, int direction);
void addDirectionalStress(kyShellStress& total, const kyShellStress& part, const double* factors, int direction);
void addDirectionalStress(kyBrickStress& total, const kyBrickStress& part, const double* factors, int direction);
