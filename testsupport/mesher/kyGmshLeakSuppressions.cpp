// Gmsh keeps a few caches of its own to the end of the process once the mesher plug-in has run in a test
// program; those are its leaks, not ours, which are still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgmsh.so\n";
}
