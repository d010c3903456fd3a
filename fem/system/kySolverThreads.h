// Threads of the sparse solver. CHOLMOD's speed is its BLAS; the BLAS loaded with the solver is asked for its
// thread control by name, so that a build on the reference BLAS still runs (on one thread).
#pragma once

#include <string>

// The thread count asked for ("SolverCPUs"), kept within 1..cpus.
int SolverThreadCount(int requested, int cpus);
// The count of the profile's "Preferences"/"SolverCPUs" (every processor when it has none), kept within 1..cpus.
int ProfileSolverThreads(int cpus);
// The same out of every processor of the machine.
int ProfileSolverThreads();
// Loads the solver, sets the threads of the BLAS and of OpenMP; returns the BLAS's count afterwards (1 when it
// has none).
int SetSolverThreads(int threads);
// The count set last, 0 before.
int SolverThreads();
// OpenMP keeps its thread count for each thread: a thread that factorises takes the count set last.
void UseSolverThreadsOnThisThread();
// Which BLAS runs, and on how many threads, for the benchmark's report.
std::string SolverBlasDescription();
