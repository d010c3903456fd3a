// The three entry points of the mesher plug-in, bound by name with dlsym. Plain C types only: the plug-in and
// the program share no library, no allocator and no exception.
#pragma once

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

// Receives every progress and error line of a job, on the thread that called GenerateQuads. The text belongs
// to the plug-in and lives only for the call.
typedef void (*QuadMesherMessageCallback)(const char* line);

// Limits of every later job; none is checked here (a job refuses what does not fit them).
void SetMeshParameters(bool bTreeLoopGuard, int maxSubregions, int maxCurvesPerTree, int maxPointsPerTree,
                       int maxNodes);
// A null callback sends the lines to the job's log file and to standard output again.
void SetMessageCallback(QuadMesherMessageCallback callback);
// Meshes the region file argv[1] (argc must be 2) into its .m3d file. Returns 0 on success, 1 on failure; the
// reasons arrive through the callback, the last of them "Fatal error occurred".
int GenerateQuads(int argc, char** argv);

typedef void (*SetMeshParametersProc)(bool, int, int, int, int);
typedef void (*SetMessageCallbackProc)(QuadMesherMessageCallback);
typedef int (*GenerateQuadsProc)(int, char**);

#ifdef __cplusplus
}
#endif
